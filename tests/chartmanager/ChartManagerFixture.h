#pragma once

// A chart tool whose chart root is a temporary folder, with JPEG charts written
// through libjpeg and message boxes answered by the test.

#include "chartmanager/MainWindow.h"
#include "chartmanager/Pages.h"
#include "platform/MessageBox.h"
#include "support/FakeBrowser.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <memory>
#include <vector>

namespace vtl::test {

// A width x height picture of a colour gradient, as JPEG bytes.
inline QByteArray makeJpeg(int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            row[static_cast<size_t>(x) * 3] = static_cast<unsigned char>(x % 256);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<unsigned char>(y % 256);
            row[static_cast<size_t>(x) * 3 + 2] = 90;
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

class ChartManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // A box that no test waits for is a fault; it is answered, never shown.
        unexpectedBoxes = std::make_unique<platform::ScopedMessageBoxAnswerer>(
            [](const platform::MessageBoxRequest& request) {
                ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
                return platform::MessageResult::Ok;
            });
    }

    QString chartPath(const QString& folder, const QString& name) const {
        return root.filePath(folder + QLatin1Char('/') + name);
    }
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void writeChart(const QString& folder, const QString& name, int width, int height) {
        writeFile(chartPath(folder, name), makeJpeg(width, height));
    }

    chartmanager::TfrmMain_ChartManager& open() {
        chartmanager::TfrmMain_ChartManager::Options options;
        options.appFolder = root.path();
        options.createBrowser = [](QWidget* parent) { return new FakeBrowser(parent); };
        options.registryFile = settings.filePath(QStringLiteral("registry.json"));
        window = std::make_unique<chartmanager::TfrmMain_ChartManager>(options);
        window->show();
        return *window;
    }
    FakeBrowser& browser() const { return static_cast<FakeBrowser&>(window->browser()); }

    void chooseFolder(const QString& name) const {
        auto* combo = child<QComboBox>("cbCalibCharts");
        combo->setCurrentIndex(combo->findText(name));
        window->cbCalibChartsSelect();
    }
    chartmanager::ChartFileList* list() const {
        return child<chartmanager::ChartFileList>("lstJPGFiles");
    }
    void chooseChart(const QString& name) const {
        const auto rows = list()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        list()->setCurrentItem(rows.front());
    }

    template <typename T = QWidget> T* child(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    QTemporaryDir root;
    QTemporaryDir settings; // the registry store, outside the chart root
    std::unique_ptr<platform::ScopedMessageBoxAnswerer> unexpectedBoxes;
    std::unique_ptr<chartmanager::TfrmMain_ChartManager> window;
};

} // namespace vtl::test
