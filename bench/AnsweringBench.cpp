// How long the program leaves a screen reader, the window manager or a click waiting while it
// opens and saves large stores, and what a store of huge fields costs in memory. Each case runs
// in a process of its own, so that its peak memory is its own:
//   trenvik_bench_answering            all cases
//   trenvik_bench_answering CASE       one of them (see Cases below)

#include "bench/GeneratedStore.h"
#include "bench/ProcessMemory.h"
#include "bench/RatioReporter.h"
#include "bench/SessionDriver.h"

#include "platform/JapaneseFonts.h"
#include "platform/TrenvikApplication.h"
#include "store/StoreFile.h"

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

using namespace trenvik;
using Clock = std::chrono::steady_clock;

namespace {

const std::string Password = "bench";
const QString TypedPassword = QStringLiteral("bench");
constexpr const char* ChildFlag = "--case";

// An event posted to the GUI thread is served this soon, and a screen reader's question
// answered, however long the store work: beyond that a user hears nothing and the window
// manager starts to doubt the program.
constexpr double EventGoalMs = 200;
constexpr double AccessibilityGoalMs = 500;
// What a store may cost in memory beyond the program itself, per byte of its text.
constexpr double HugeStoreMemoryGoal = 3.0;

// Just under the largest text a store may hold.
constexpr std::size_t HugeText = (std::size_t{512} << 20) - 64;
constexpr std::size_t KilobyteLine = 1024;

struct Case {
    const char* name;
    std::size_t textBytes;
    // Writes the store's lines.
    std::function<LineSource()> lines;
    bool save;
};

// The generated records; a process writes one store, so one table at a time is kept.
LineSource Generated(std::size_t records) {
    static StringList lines;
    lines = bench::GeneratedLines(records);
    return LinesOf(lines);
}

const Case Cases[] = {
    {"1M-records", 0, [] { return Generated(1000000); }, true},
    {"one-512MB-line", HugeText,
     [] {
         return LineSource{1, [](std::size_t, std::string& out) { out.append(HugeText, 'x'); }};
     },
     false},
    {"512MB-of-1KB-lines", HugeText,
     [] {
         return LineSource{HugeText / (KilobyteLine + 2), [](std::size_t i, std::string& out) {
                               const std::string id = std::to_string(i);
                               out += id + "," + std::string(KilobyteLine - id.size() - 1, 'y');
                           }};
     },
     false},
};

const Case& CaseNamed(const char* name) {
    for (const Case& c : Cases) {
        if (std::strcmp(c.name, name) == 0) {
            return c;
        }
    }
    throw std::runtime_error(std::string("no case ") + name);
}

// What a screen reader asks when a window comes up: each window's name and role, and its
// controls' names, roles and states.
void AskLikeAScreenReader() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) {
            continue;
        }
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window);
        if (face == nullptr) {
            continue;
        }
        (void)face->text(QAccessible::Name);
        (void)face->role();
        for (int i = 0; i < face->childCount() && i < 50; ++i) {
            if (QAccessibleInterface* child = face->child(i)) {
                (void)child->text(QAccessible::Name);
                (void)child->role();
                (void)child->state();
            }
        }
    }
}

// From a thread of its own, asks the GUI thread to run question every 20 ms and notes the
// longest wait for it to be done.
class AnswerProbe {
public:
    explicit AnswerProbe(std::function<void()> question)
        : m_question(std::move(question)), m_thread([this] { probe(); }) {}
    ~AnswerProbe() { stop(); }
    AnswerProbe(const AnswerProbe&) = delete;
    AnswerProbe& operator=(const AnswerProbe&) = delete;

    // Ends the probing; the GUI thread answers what is still asked meanwhile.
    double stop() {
        m_stopping = true;
        if (m_thread.joinable()) {
            // The question still asked waits for this thread to take it.
            while (!m_stopped) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
            m_thread.join();
        }
        return m_longestMs;
    }

private:
    void probe() {
        while (!m_stopping) {
            const auto asked = Clock::now();
            QMetaObject::invokeMethod(qApp, m_question, Qt::BlockingQueuedConnection);
            const double waited = std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
            m_longestMs = std::max(m_longestMs, waited);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_stopped = true;
    }

    std::function<void()> m_question;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_stopped{false};
    double m_longestMs = 0;
    std::thread m_thread;
};

// Opens (and saves) the case's store through the windows with both probes running; prints
// "phase longest-event-ms longest-question-ms" lines and the peak memory.
int RunCase(const Case& c, const QString& folder) {
    bench::SessionDriver session(folder);
    const auto measured = [](const char* phase, const std::function<void()>& step) {
        AnswerProbe event([] {});
        AnswerProbe question(&AskLikeAScreenReader);
        step();
        std::printf("%s %f %f\n", phase, event.stop(), question.stop());
    };
    measured("open", [&] { session.open(TypedPassword); });
    if (c.save) {
        measured("save", [&] { session.save(); });
    }
    std::printf("peak %zu\n", bench::PeakResidentBytes());
    return 0;
}

int WriteCase(const Case& c, const QString& folder) {
    SaveStore((folder + QStringLiteral("/Activation.db")).toStdString(), c.lines(), Password, std::nullopt);
    return 0;
}

// A store of one short record, for what the program holds anyway.
const Case Baseline{"baseline", 0, [] { return Generated(1); }, false};

bench::ChildUsage RunSelf(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{QCoreApplication::applicationFilePath().toStdString()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    bench::ChildUsage child = bench::RunChild(argv, {}, true);
    if (child.exitStatus != 0) {
        throw std::runtime_error(arguments[0] + " " + arguments[1] + " failed: " + child.output);
    }
    return child;
}

std::size_t MeasureCase(const Case& c, std::size_t baselinePeak) {
    const char* name = c.name;
    QTemporaryDir folder;
    RunSelf({"--write", name, folder.path().toStdString()});
    const bench::ChildUsage child = RunSelf({ChildFlag, name, folder.path().toStdString()});
    std::istringstream figures(child.output);
    std::string phase;
    std::size_t peak = 0;
    while (figures >> phase) {
        if (phase == "peak") {
            figures >> peak;
        } else {
            double eventMs = 0;
            double questionMs = 0;
            figures >> eventMs >> questionMs;
            if (baselinePeak != 0) {
                const std::string at = phase + " @" + name;
                bench::RatioReporter::printFigure(at + " longest wait of a posted event (ms)", eventMs, EventGoalMs);
                bench::RatioReporter::printFigure(at + " longest wait of a screen reader's question (ms)", questionMs,
                                                  AccessibilityGoalMs);
            }
        }
    }
    if (baselinePeak != 0 && c.textBytes != 0) {
        bench::RatioReporter::printFigure(std::string("open @") + name + " peak above the program / text",
                                          static_cast<double>(peak - baselinePeak) / static_cast<double>(c.textBytes),
                                          HugeStoreMemoryGoal);
    }
    return peak;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TrenvikApplication app(argc, argv);
    InstallFontSubstitutions();
    try {
        if (argc == 4) {
            const Case& c = std::strcmp(argv[2], Baseline.name) == 0 ? Baseline : CaseNamed(argv[2]);
            const QString folder = QString::fromLocal8Bit(argv[3]);
            return std::strcmp(argv[1], ChildFlag) == 0 ? RunCase(c, folder) : WriteCase(c, folder);
        }
        const std::size_t baselinePeak = MeasureCase(Baseline, 0);
        std::printf("answering while stores are opened and saved (%u cores):\n", std::thread::hardware_concurrency());
        for (const Case& c : Cases) {
            if (argc == 1 || std::strcmp(argv[1], c.name) == 0) {
                MeasureCase(c, baselinePeak);
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "trenvik_bench_answering: %s\n", error.what());
        return 1;
    }
    return 0;
}
