#include "MapWindowSupport.h"

namespace vtl::test {

void prepareForConnect(const TempInstallation& install) {
    qputenv("XDG_RUNTIME_DIR", install.runtimeFolder().toUtf8());
    install.addXPlaneFile(QStringLiteral("Resources/plugins/VantrelleVARS/64/lin.xpl"));
}

bool startStandIn(QProcess& standIn, const QStringList& arguments) {
    standIn.start(QStringLiteral(VTL_TOOLS_DIR "/vantrelle-simstandin"), arguments);
    return standIn.waitForReadyRead(10000);
}

skyplot::TfrmMain_Skyplot::Options mapWindowOptions(const TempInstallation& install,
                                                    const QString& instanceBlockName,
                                                    platform::WebBrowser*& browser,
                                                    const platform::BrowserIdentity& identity) {
    skyplot::TfrmMain_Skyplot::Options options;
    options.executablePath = install.executablePath();
    options.registryFile = install.appFolder() + QStringLiteral("registry.json");
    options.timeScale = 0.1; // notices and pauses shortened; the page loads as it does
    options.instanceBlockName = instanceBlockName;
    options.createBrowser = [&browser, identity](QWidget* parent) {
        browser = new platform::WebBrowser(parent, identity);
        return browser;
    };
    return options;
}

} // namespace vtl::test
