#include "simbridge/StatusPrinter.h"

namespace vtl::simbridge {

namespace {
// Back to the line's start and clear it.
constexpr char kClearLine[] = "\r\033[K";
} // namespace

StatusPrinter::StatusPrinter(Sink out, bool terminal)
    : m_out(std::move(out)), m_terminal(terminal) {}

StatusPrinter::~StatusPrinter() {
    if (m_terminal && !m_status.isEmpty()) {
        m_out("\n");
    }
}

void StatusPrinter::note(const QString& line) {
    if (m_terminal) {
        // The note takes the status line's place; the status is drawn again below it.
        m_out(kClearLine + line.toUtf8() + '\n' + m_status.toUtf8());
    } else {
        m_out(line.toUtf8() + '\n');
    }
}

void StatusPrinter::status(const QString& full) {
    const QString line = m_terminal && m_columns > 1 ? full.left(m_columns - 1) : full;
    if (line == m_status) {
        return;
    }
    m_status = line;
    m_out(m_terminal ? kClearLine + line.toUtf8() : line.toUtf8() + '\n');
}

} // namespace vtl::simbridge
