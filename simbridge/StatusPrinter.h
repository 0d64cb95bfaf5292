#pragma once

// Writes the status to the terminal: on a terminal the status line is redrawn
// in place and notes go above it; anywhere else (a log, a pipe) every note and
// every changed status is a plain line.

#include <QByteArray>
#include <QString>
#include <functional>

namespace vtl::simbridge {

class StatusPrinter {
public:
    // Takes each piece of output; it should reach the reader at once (no buffering).
    using Sink = std::function<void(const QByteArray&)>;

    StatusPrinter(Sink out, bool terminal);
    // Ends the status line on a terminal, so the shell's prompt starts clean.
    ~StatusPrinter();
    StatusPrinter(const StatusPrinter&) = delete;
    StatusPrinter& operator=(const StatusPrinter&) = delete;

    void note(const QString& line);
    void status(const QString& full);
    // The terminal's width: a longer status line is cut, since one that wraps
    // could not be redrawn in place. 0 for no limit.
    void setColumns(int columns) { m_columns = columns; }

private:
    const Sink m_out;
    const bool m_terminal;
    int m_columns = 0;
    QString m_status; // as last shown
};

} // namespace vtl::simbridge
