#include <QCoreApplication>
#include <gtest/gtest.h>

// For test programs without widgets: the event loop and the bus still need an
// application object, and nothing here loads a platform plug-in.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
