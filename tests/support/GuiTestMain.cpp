#include "platform/JapaneseFonts.h"
#include "platform/ProcessEnd.h"
#include "platform/TrenvikApplication.h"
#include "platform/WorkProgress.h"

#include <gtest/gtest.h>

namespace {

int RunTests(int argc, char** argv) {
    // Offscreen, and as a Japanese user, whatever the machine running the tests is set to.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "ja_JP.UTF-8");
    qputenv("LANG", "ja_JP.UTF-8");
    trenvik::TrenvikApplication app(argc, argv);
    trenvik::InstallFontSubstitutions();
    // How long work takes varies with the machine, so a progress window shows only in the
    // tests that ask for one: anywhere else it would be a dialog no script expects.
    trenvik::WorkProgress::usualShowAfter = std::chrono::hours(24);
    ::testing::InitGoogleTest(&argc, argv);
    // On Windows the process ends here, the application still standing: under Wine its teardown
    // now and then faulted after every test had passed.
    return trenvik::EndProcess(RUN_ALL_TESTS());
}

} // namespace

int main(int argc, char** argv) {
    return RunTests(argc, argv);
}
