// Draws every picture of the programs, so the artwork lives in the repository as source.
// Usage: artgen <output folder>

#include "resources/art/DrawingProgram.h"
#include "resources/art/Pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QTextStream>
#include <array>
#include <functional>
#include <vector>

namespace {

using namespace vtl::art;

// The icon sizes come from the build, which lists every file artgen writes.
constexpr std::array kIconSizes{VTL_ICON_SIZES};

// One output file: its path relative to the output folder, and the function that paints it, run
// only when the file is written.
struct Picture {
    QString name;
    std::function<QImage()> draw;
};

bool write(const QDir& dir, const Picture& picture) {
    const QImage image = picture.draw();
    const QString path = dir.filePath(picture.name);
    // Creates any subfolder named in the picture's path, such as the icons tree; for a plain file
    // name that path is ".", the output folder itself.
    if (!dir.mkpath(QFileInfo(picture.name).path())) {
        QTextStream(stderr) << "artgen: cannot create the folder of " << path << '\n';
        return false;
    }
    const bool jpeg = picture.name.endsWith(".jpg");
    // JPEG holds no alpha, so .jpg pictures are flattened to RGB32; every other name is saved as
    // PNG from ARGB32.
    const QImage out = jpeg ? image.convertToFormat(QImage::Format_RGB32)
                            : image.convertToFormat(QImage::Format_ARGB32);
    // Quality 92 applies to JPEG; -1 leaves PNG at Qt's default setting.
    if (out.save(path, jpeg ? "JPEG" : "PNG", jpeg ? 92 : -1)) {
        return true;
    }
    QTextStream(stderr) << "artgen: cannot write " << path << '\n';
    return false;
}

std::vector<Picture> allPictures() {
    // The skin base is painted once here, and each lambda keeps its own QImage of it, so the skin
    // and both switch pictures start from the same pixels.
    const QImage base = skinBase();
    std::vector<Picture> pictures = {
        {"skin.jpg", [base] { return skin(base); }},
        {"topmost_on.png", [base] { return topmostSwitch(base, false); }},
        {"topmost_off.png", [base] { return topmostSwitch(base, true); }},
        {"mapmenu.png", mapMenu},
        {"button.png", [] { return menuButton(105, 50, 10); }},
        {"button_small.png", [] { return menuButton(70, 35, 8); }},
        {"notice.png", notice},
        {"splash.png", splash},
        {"reload_yes.png", reloadYes},
        {"reload_no.png", reloadNo},
        {"question.png", question},
        {"warning.png", warning},
        {"loading.png", loading},
        {"disconnected.png", disconnected},
        {"app_icon.png", [] { return skyplotIcon(64); }},
        {"chart_icon.png", [] { return chartManagerIcon(64); }},
        {"zoom_in.png", [] { return zoomButton(ZoomSign::Plus); }},
        {"zoom_out.png", [] { return zoomButton(ZoomSign::Minus); }},
        {"zoom_reset.png", [] { return zoomButton(ZoomSign::Reset); }},
        {"map_recentre.png", [] { return mapControl(MapControl::Recentre); }},
        {"map_track.png", [] { return mapControl(MapControl::Track); }},
        {"airport.png", airport},
        {"waypnt.png", waypoint},
    };
    // Thirty-six aircraft pictures, one every 10 degrees: plane0.png through plane350.png.
    for (int heading = 0; heading < 360; heading += 10) {
        pictures.push_back(
            {QStringLiteral("plane%1.png").arg(heading), [heading] { return plane(heading); }});
    }
    // The desktop's icons, in the icon theme's folder layout.
    for (const int size : kIconSizes) {
        // Both %1 markers take the size, so 48 gives icons/hicolor/48x48/apps/.
        const QString folder = QStringLiteral("icons/hicolor/%1x%1/apps/").arg(size);
        pictures.push_back(
            {folder + "org.vantrelle.Skyplot.png", [size] { return skyplotIcon(size); }});
        pictures.push_back(
            {folder + "org.vantrelle.ChartManager.png", [size] { return chartManagerIcon(size); }});
    }
    return pictures;
}

} // namespace

int main(int argc, char** argv) {
    return vtl::art::runDrawingProgram(argc, argv, "artgen", [](const QDir& dir) {
        bool ok = true;
        for (const Picture& picture : allPictures()) {
            // write() comes first so that a failure does not skip the remaining pictures; the
            // program's result is false if any one of them fails.
            ok = write(dir, picture) && ok;
        }
        return ok;
    });
}
