#include "ChartManagerFixture.h"
#include "chartmanager/ChartCoordsPage.h"
#include "chartmanager/ZoomSettingsPage.h"
#include "support/FileBytes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <optional>

namespace vtl::test {
namespace {

using platform::MessageButtons;
using platform::MessageIcon;
using platform::MessageResult;
using platform::ScopedMessageBoxAnswerer;

const QByteArray kCalibrated = "[ChartMetaData]\r\ntype=TAC\r\nxmin=-123.25\r\nxmax=-121.5\r\n"
                               "ymin=46.75\r\nymax=48.5\r\nclat=47.625\r\nclon=-122.375\r\n"
                               "customzoom=9\r\n";

class CalibrationTest : public ChartManagerTest {
protected:
    void SetUp() override {
        ChartManagerTest::SetUp();
        for (const char* name : {"Anchorage", "Juneau", "Sitka"}) {
            writeChart("Alaska", QString::fromLatin1(name) + ".jpg", 20, 10);
        }
        writeChart("Puget Sound", "Seattle.jpg", 20, 10);
        writeFile(calibration("Anchorage"), kCalibrated);
        open();
        chooseFolder("Alaska");
    }

    QString calibration(const char* chart) const {
        return chartPath("Alaska", QString::fromLatin1(chart) + ".dat");
    }
    static std::optional<QByteArray> fileBytes(const QString& path) {
        return test::fileBytes(path);
    }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(name); }
    QStringList editTexts() const {
        QStringList texts;
        for (const char* name : {"edXMin", "edXMax", "edYMin", "edYMax", "edCLat", "edCLon"}) {
            texts.append(edit(name)->text());
        }
        return texts;
    }
    QSpinBox* spin(const char* name) const { return child<QSpinBox>(name); }
    void check(const QStringList& charts) const {
        for (const QString& chart : charts) {
            list()->findItems(chart, Qt::MatchExactly).front()->setCheckState(Qt::Checked);
        }
    }
    static void makeReadOnly(const QString& path) {
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    }
};

// A recording answerer that says the given answer to every question.
ScopedMessageBoxAnswerer answering(MessageResult answer) {
    return ScopedMessageBoxAnswerer([answer](const platform::MessageBoxRequest& request) {
        return request.buttons == MessageButtons::YesNo ? answer : MessageResult::Ok;
    });
}

std::vector<QString> texts(const ScopedMessageBoxAnswerer& boxes) {
    std::vector<QString> shown;
    for (const auto& request : boxes.requests()) {
        shown.push_back(request.text);
    }
    return shown;
}

// ---- the calibration editor

TEST_F(CalibrationTest, ChoosingAChartShowsItsCoordinatesOrZeroes) {
    chooseChart("Anchorage.jpg");
    EXPECT_EQ(editTexts(),
              QStringList({"-123.25", "-121.5", "46.75", "48.5", "47.625", "-122.375"}));
    chooseChart("Juneau.jpg");
    EXPECT_EQ(editTexts(), QStringList({"0", "0", "0", "0", "0", "0"}));
    // Reading makes no file.
    EXPECT_FALSE(QFileInfo::exists(calibration("Juneau")));
}

struct SaveCase {
    const char* name;
    const char* chart;
    MessageResult answer;
    std::vector<std::pair<const char*, const char*>> typed;
    std::optional<QByteArray> expected; // the file afterwards; none for no file
};

TEST_F(CalibrationTest, SaveAsksThenWritesTheTypeAndTheSixTextsAsTyped) {
    const std::vector<SaveCase> cases = {
        {"newFile",
         "Juneau",
         MessageResult::Yes,
         {{"edXMin", "-135"}, {"edYMax", "58.5"}},
         "[ChartMetaData]\r\ntype=SEC\r\nxmin=-135\r\nxmax=0\r\nymin=0\r\nymax=58.5\r\nclat=0\r\n"
         "clon=0\r\n"},
        {"customZoomAndTacKept",
         "Anchorage",
         MessageResult::Yes,
         {{"edCLat", "47.5"}},
         "[ChartMetaData]\r\ntype=TAC\r\nxmin=-123.25\r\nxmax=-121.5\r\nymin=46.75\r\nymax=48.5\r\n"
         "clat=47.5\r\nclon=-122.375\r\ncustomzoom=9\r\n"},
        {"textsUnchecked",
         "Juneau",
         MessageResult::Yes,
         {{"edXMin", "-123,25"}, {"edXMax", " east "}},
         "[ChartMetaData]\r\ntype=SEC\r\nxmin=-123,25\r\nxmax= east \r\nymin=0\r\nymax=0\r\n"
         "clat=0\r\nclon=0\r\n"},
        {"answeredNo", "Juneau", MessageResult::No, {{"edXMin", "-135"}}, std::nullopt},
    };
    for (const SaveCase& c : cases) {
        const QByteArray before = fileBytes(calibration(c.chart)).value_or(QByteArray());
        chooseChart(QString::fromLatin1(c.chart) + ".jpg");
        for (const auto& [name, text] : c.typed) {
            edit(name)->setText(QString::fromLatin1(text));
        }
        const ScopedMessageBoxAnswerer boxes = answering(c.answer);
        window->btnSaveMetaDataClick();
        ASSERT_EQ(boxes.requests().size(), 1U) << c.name;
        EXPECT_EQ(boxes.requests().front().text, QStringLiteral("Save Chart Meta Data?")) << c.name;
        EXPECT_EQ(boxes.requests().front().buttons, MessageButtons::YesNo) << c.name;
        EXPECT_EQ(fileBytes(calibration(c.chart)),
                  c.expected
                      ? c.expected
                      : (before.isEmpty() ? std::nullopt : std::optional<QByteArray>(before)))
            << c.name;
        QFile::remove(calibration("Juneau"));
    }
}

TEST_F(CalibrationTest, SaveWithoutAChosenChartOnlySaysSo) {
    chooseChart("Anchorage.jpg");
    chooseFolder("Puget Sound"); // the edits stay, the selection goes
    EXPECT_EQ(edit("edXMin")->text(), QStringLiteral("-123.25"));
    const ScopedMessageBoxAnswerer boxes = answering(MessageResult::Yes);
    window->btnSaveMetaDataClick();
    ASSERT_EQ(boxes.requests().size(), 1U);
    EXPECT_EQ(boxes.requests().front().text,
              QStringLiteral("No chart selected in the \"Load & View Chart\" list!"));
    EXPECT_EQ(boxes.requests().front().icon, MessageIcon::Information);
    EXPECT_FALSE(QFileInfo::exists(chartPath("Puget Sound", "Seattle.dat")));
}

TEST_F(CalibrationTest, ReadOnlyCalibrationIsReportedAndKeptWhole) {
    makeReadOnly(calibration("Anchorage"));
    chooseChart("Anchorage.jpg");
    edit("edXMin")->setText(QStringLiteral("-124"));
    const ScopedMessageBoxAnswerer boxes = answering(MessageResult::Yes);
    window->btnSaveMetaDataClick();
    ASSERT_EQ(boxes.requests().size(), 2U);
    EXPECT_EQ(boxes.requests()[1].icon, MessageIcon::Error);
    EXPECT_EQ(boxes.requests()[1].text, "Unable to write to " + calibration("Anchorage"));
    EXPECT_EQ(fileBytes(calibration("Anchorage")), kCalibrated);
}

// The next widget that Tab moves to, labels and other passers-by skipped.
QWidget* nextTabStop(QWidget* from) {
    QWidget* next = from->nextInFocusChain();
    while (next != from && (next->focusPolicy() & Qt::TabFocus) == 0) {
        next = next->nextInFocusChain();
    }
    return next;
}

TEST_F(CalibrationTest, TabGoesRoundTheEdgesThenTheCentreThenSave) {
    QWidget* expected[] = {edit("edYMax"), edit("edXMin"), edit("edXMax"),          edit("edYMin"),
                           edit("edCLat"), edit("edCLon"), child("btnSaveMetaData")};
    for (std::size_t i = 1; i < std::size(expected); ++i) {
        EXPECT_EQ(nextTabStop(expected[i - 1]), expected[i]) << i;
    }
}

// ---- custom zoom, one chart

TEST_F(CalibrationTest, ChoosingAChartLoadsItsCustomZoom) {
    writeFile(calibration("Juneau"), "[ChartMetaData]\r\ntype=SEC\r\n");
    writeFile(calibration("Sitka"), "[ChartMetaData]\r\ncustomzoom=twelve\r\n");
    const std::vector<std::pair<const char*, int>> cases = {
        {"Anchorage.jpg", 9}, {"Juneau.jpg", 10}, // no key
        {"Sitka.jpg", 10},                        // not a whole number
        {"Anchorage.jpg", 9},                     //
        {"Seattle.jpg", 9},                       // no calibration file: the value before stays
    };
    for (const auto& [chart, zoom] : cases) {
        if (QString::fromLatin1(chart) == QStringLiteral("Seattle.jpg")) {
            chooseFolder("Puget Sound");
        }
        chooseChart(QString::fromLatin1(chart));
        EXPECT_EQ(spin("seCustomZoom")->value(), zoom) << chart;
    }
}

TEST_F(CalibrationTest, SingleSaveAndRemove) {
    {
        const ScopedMessageBoxAnswerer boxes = answering(MessageResult::Ok);
        window->btnSaveCustomZoomClick();
        window->btnRemoveCustomZoomClick();
        const QString none =
            QStringLiteral("No single chart selected in the \"Load & View Chart\" list!");
        EXPECT_EQ(texts(boxes), std::vector<QString>({none, none}));
    }
    // A chart without a calibration file: nothing written, and the user told why.
    chooseChart("Juneau.jpg");
    {
        const ScopedMessageBoxAnswerer boxes = answering(MessageResult::Ok);
        window->btnSaveCustomZoomClick();
        window->btnRemoveCustomZoomClick();
        const QString none = QStringLiteral("No calibration file found!");
        EXPECT_EQ(texts(boxes), std::vector<QString>({none, none}));
    }
    EXPECT_FALSE(QFileInfo::exists(calibration("Juneau")));

    chooseChart("Anchorage.jpg");
    spin("seCustomZoom")->setValue(12);
    {
        const ScopedMessageBoxAnswerer boxes = answering(MessageResult::Ok);
        window->btnSaveCustomZoomClick();
        EXPECT_EQ(texts(boxes), std::vector<QString>({"Custom Zoom now set to 12!"}));
        EXPECT_TRUE(fileBytes(calibration("Anchorage"))->endsWith("customzoom=12\r\n"));
    }
    for (int round = 0; round < 2; ++round) { // the second time the key is gone already
        const ScopedMessageBoxAnswerer boxes = answering(MessageResult::Ok);
        window->btnRemoveCustomZoomClick();
        EXPECT_EQ(texts(boxes), std::vector<QString>({"Custom Zoom setting removed!"})) << round;
        EXPECT_EQ(spin("seCustomZoom")->value(), 10) << round;
        EXPECT_FALSE(fileBytes(calibration("Anchorage"))->contains("customzoom")) << round;
    }
}

TEST_F(CalibrationTest, SingleWritesThatFailAreReportedNotConfirmed) {
    makeReadOnly(calibration("Anchorage"));
    chooseChart("Anchorage.jpg");
    const QString failure = "Unable to write to " + calibration("Anchorage");
    for (const auto& click : {&chartmanager::TfrmMain_ChartManager::btnSaveCustomZoomClick,
                              &chartmanager::TfrmMain_ChartManager::btnRemoveCustomZoomClick}) {
        spin("seCustomZoom")->setValue(14);
        const ScopedMessageBoxAnswerer boxes = answering(MessageResult::Ok);
        (window.get()->*click)();
        EXPECT_EQ(texts(boxes), std::vector<QString>({failure}));
        EXPECT_EQ(fileBytes(calibration("Anchorage")), kCalibrated);
    }
}

// ---- custom zoom, checked charts

TEST_F(CalibrationTest, BatchWithNothingToDo) {
    chooseChart("Juneau.jpg");
    {
        const ScopedMessageBoxAnswerer boxes = answering(MessageResult::Yes);
        window->btnSaveCustomZoomBatchClick();
        window->btnRemoveCustomZoomBatchClick();
        const QString none = QStringLiteral("No checked JPG images in the file list!");
        EXPECT_EQ(texts(boxes), std::vector<QString>({none, none}));
    }
    // An empty folder: not a word.
    QDir().mkpath(root.filePath(QStringLiteral("Empty")));
    list()->setFolder(root.filePath(QStringLiteral("Empty")));
    EXPECT_EQ(window->CountCheckedFiles(), 0);
    window->btnSaveCustomZoomBatchClick();
    window->btnRemoveCustomZoomBatchClick();
}

TEST_F(CalibrationTest, BatchSaveAsksThenWritesEveryCheckedChart) {
    chooseChart("Juneau.jpg");
    spin("seCustomZoom")->setValue(7);
    check({"Anchorage.jpg", "Juneau.jpg", "Sitka.jpg"});
    EXPECT_EQ(window->CountCheckedFiles(), 3);
    spin("seCustomZoomBatch")->setValue(12);
    {
        const ScopedMessageBoxAnswerer boxes = answering(MessageResult::No);
        window->btnSaveCustomZoomBatchClick();
        EXPECT_EQ(texts(boxes),
                  std::vector<QString>({"Set 3 checked file(s) to Custom Zoom setting of 12?"}));
        EXPECT_FALSE(QFileInfo::exists(calibration("Juneau")));
    }
    {
        // Charts without a calibration file are left out and named: a file of
        // the zoom alone would pass for a calibration it is not.
        const ScopedMessageBoxAnswerer boxes = answering(MessageResult::Yes);
        window->btnSaveCustomZoomBatchClick();
        EXPECT_EQ(boxes.requests().back().text,
                  QStringLiteral("Custom Zoom now set to 12!\r\n\r\nNot set for 2 chart(s) "
                                 "without a calibration file:\r\nJuneau.jpg\r\nSitka.jpg"));
    }
    EXPECT_TRUE(fileBytes(calibration("Anchorage"))->endsWith("customzoom=12\r\n"));
    EXPECT_FALSE(QFileInfo::exists(calibration("Juneau")));
    EXPECT_FALSE(QFileInfo::exists(calibration("Sitka")));
    {
        auto* anchorage =
            list()->findItems(QStringLiteral("Anchorage.jpg"), Qt::MatchExactly).front();
        anchorage->setCheckState(Qt::Unchecked); // only charts without a calibration stay checked
        const ScopedMessageBoxAnswerer boxes = answering(MessageResult::Yes);
        window->btnSaveCustomZoomBatchClick();
        EXPECT_TRUE(boxes.requests().back().text.startsWith(
            QStringLiteral("No calibration file found!\r\n\r\nNot set for 2 chart(s)")));
        anchorage->setCheckState(Qt::Checked);
    }
    EXPECT_FALSE(QFileInfo::exists(calibration("Juneau")));
    // The chosen chart, its zoom and the boxes stay as they were.
    EXPECT_EQ(list()->currentItem()->text(), QStringLiteral("Juneau.jpg"));
    EXPECT_EQ(spin("seCustomZoom")->value(), 7);
    EXPECT_EQ(window->CountCheckedFiles(), 3);

    {
        const ScopedMessageBoxAnswerer boxes = answering(MessageResult::Yes);
        window->btnRemoveCustomZoomBatchClick();
        EXPECT_EQ(texts(boxes),
                  std::vector<QString>({"Remove Custom Zoom setting from the 3 checked file(s)?",
                                        "Custom Zoom setting removed from all checked files!"}));
    }
    EXPECT_FALSE(QFileInfo::exists(calibration("Juneau")));
    EXPECT_FALSE(fileBytes(calibration("Anchorage"))->contains("customzoom"));
}

// The first file that cannot be written ends the batch: reported, those before
// it written, those after it and the closing message left out.
TEST_F(CalibrationTest, BatchStopsAtTheFirstFileThatCannotBeWritten) {
    writeFile(calibration("Juneau"), "[ChartMetaData]\r\ncustomzoom=3\r\n");
    makeReadOnly(calibration("Juneau"));
    check({"Anchorage.jpg", "Juneau.jpg", "Sitka.jpg"});
    const QString failure = "Unable to write to " + calibration("Juneau");
    {
        const ScopedMessageBoxAnswerer boxes = answering(MessageResult::Yes);
        window->btnSaveCustomZoomBatchClick();
        EXPECT_EQ(boxes.requests().back().text, failure);
        EXPECT_EQ(boxes.requests().size(), 2U);
    }
    EXPECT_TRUE(fileBytes(calibration("Anchorage"))->endsWith("customzoom=10\r\n"));
    EXPECT_EQ(fileBytes(calibration("Juneau")), "[ChartMetaData]\r\ncustomzoom=3\r\n");
    EXPECT_FALSE(QFileInfo::exists(calibration("Sitka")));
    {
        const ScopedMessageBoxAnswerer boxes = answering(MessageResult::Yes);
        window->btnRemoveCustomZoomBatchClick();
        EXPECT_EQ(boxes.requests().back().text, failure);
        EXPECT_EQ(boxes.requests().size(), 2U);
    }
    EXPECT_FALSE(fileBytes(calibration("Anchorage"))->contains("customzoom"));
    EXPECT_EQ(fileBytes(calibration("Juneau")), "[ChartMetaData]\r\ncustomzoom=3\r\n");
}

} // namespace
} // namespace vtl::test
