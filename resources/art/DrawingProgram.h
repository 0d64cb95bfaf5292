#pragma once

// The frame of the programs that draw pictures at build time: no display is
// needed, one argument names the output folder, and the drawing writes into it.

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>
#include <functional>

namespace vtl::art {

// Runs draw(folder) and returns the process's exit code: 2 for a wrong call,
// 1 when the folder cannot be made or draw fails.
inline int runDrawingProgram(int argc, char** argv, const char* name,
                             const std::function<bool(const QDir&)>& draw) {
    // Runs during the build, where there may be no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: " << name << " <output folder>\n";
        return 2;
    }
    const QDir dir(args.at(1));
    if (!QDir().mkpath(dir.absolutePath())) {
        QTextStream(stderr) << name << ": cannot create " << dir.absolutePath() << '\n';
        return 1;
    }
    return draw(dir) ? 0 : 1;
}

} // namespace vtl::art
