#include <QCoreApplication>

#include <gtest/gtest.h>

// Coroutines, timers and deferred disposal all run on Qt's event loop, so every test
// binary owns one application object for its whole run.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
