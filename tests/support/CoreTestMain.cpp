#include <QCoreApplication>
#include <clocale>
#include <gtest/gtest.h>

// For test programs without widgets: the event loop and the bus still need an
// application object, and nothing here loads a platform plug-in.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    // As the programs do: numbers use "." whatever the locale.
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
