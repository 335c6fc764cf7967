#include "JapaneseFonts.h"
#include "TrenvikApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Offscreen, and as a Japanese user, whatever the machine running the tests is set to.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "ja_JP.UTF-8");
    qputenv("LANG", "ja_JP.UTF-8");
    trenvik::TrenvikApplication app(argc, argv);
    trenvik::InstallFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
