/*
 * Plays the user inside the program's own process: clicks the real buttons and headings, then runs
 * the event loop until the effect can be seen. An event filter counts the list's paints, and a
 * timer answers modal windows; waitFor watches what both record and turns a message box into an
 * exception. open must succeed before save, sortBy or closeList, which need a visible list window.
 * closeList ends with the start window back, ready for another open.
 */
#include "bench/SessionDriver.h"

#include "app/FormMemu.h"
#include "core/StoreLocation.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <sys/stat.h>

#include <stdexcept>
#include <string>
#include <tuple>

namespace trenvik::bench {

namespace {

// Long enough for a million records on a busy machine, or under a profiler.
constexpr int WaitLimitMs = 60 * 60 * 1000;

const QString ListName = QStringLiteral("JvListView");

template <typename T> T& Child(const QWidget& root, const char* name) {
    auto* child = root.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
        throw std::runtime_error(std::string("no ") + name);
    }
    return *child;
}

// A null point, which is also (0, 0), means the widget's centre.
void Click(QWidget& widget, QPoint at = {}) {
    QTest::mouseClick(&widget, Qt::LeftButton, {}, at.isNull() ? widget.rect().center() : at);
}

// Which file lies at path: a replacement is a new file, so a new inode.
auto FileIdentity(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        throw std::runtime_error("cannot stat " + path.string());
    }
    // An inode number can be used again once the old file is gone, so size and modification time
    // are compared too.
    return std::make_tuple(status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
}

} // namespace

SessionDriver::SessionDriver(const QString& storeFolder)
    : m_menu(std::make_unique<TForm_Menu>(trenvik::StoreLocation(storeFolder))) {
    qApp->installEventFilter(this);
    connect(&m_modalWatch, &QTimer::timeout, this, &SessionDriver::answerModal);
    // The ticks also wake waitFor's blocking processEvents, so that its condition and deadline are
    // tested even when nothing else happens.
    m_modalWatch.start(5);
    m_menu->show();
    if (!QTest::qWaitForWindowExposed(m_menu.get())) {
        throw std::runtime_error("the start window was not shown");
    }
}

// A step that threw may have left a list window behind, open or hidden; it is deleted here.
SessionDriver::~SessionDriver() {
    qApp->removeEventFilter(this);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->findChild<QAbstractItemView*>(ListName) != nullptr) {
            delete window;
        }
    }
}

// The paint event goes to the view's viewport, not the view. It is counted before it is handled,
// but waitFor looks only after processEvents returns, when the painting is done.
bool SessionDriver::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        const auto* view = qobject_cast<const QAbstractItemView*>(watched->parent());
        if (view != nullptr && view->viewport() == watched && view->objectName() == ListName) {
            ++m_listPaints;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The password prompt gets the password; a message box means the step failed. Other
// modal windows, such as one showing progress, are left to the program.
void SessionDriver::answerModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
        return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        m_refusal = box->text();
        // Queued, so that the box closes from the event loop and not inside this timer call.
        QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
        return;
    }
    auto* dialog = qobject_cast<QDialog*>(modal);
    auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("Edit_Password"));
    // A null password means that it has already been given, so later ticks leave a prompt that is
    // still open alone.
    if (dialog == nullptr || edit == nullptr || m_password.isNull()) {
        return;
    }
    edit->setText(m_password);
    // Cleared before the click, which may run events and bring the timer back here.
    m_password = QString();
    if (m_accepted) {
        connect(dialog, &QDialog::accepted, this, m_accepted);
    }
    Click(Child<QAbstractButton>(*dialog, "Button_OK"));
}

void SessionDriver::waitFor(const char* what, const std::function<bool()>& done) {
    const QDeadlineTimer deadline(WaitLimitMs);
    for (;;) {
        // Tested before done, so a refusal is reported even if the awaited change also happened.
        if (!m_refusal.isEmpty()) {
            const std::string text = m_refusal.toStdString();
            m_refusal.clear();
            throw std::runtime_error(std::string(what) + ": the program said " + text);
        }
        if (done()) {
            return;
        }
        if (deadline.hasExpired()) {
            throw std::runtime_error(std::string(what) + ": timed out");
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // processEvents called outside a running event loop does not carry out deleteLater, so
        // closed windows would pile up over the iterations.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QWidget& SessionDriver::listWindow() const {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A closed window may still await deletion; only the visible one counts.
        if (window->isVisible() && window->findChild<QAbstractItemView*>(ListName) != nullptr) {
            return *window;
        }
    }
    throw std::runtime_error("the list window is not open");
}

QAbstractItemView& SessionDriver::list() const {
    return Child<QAbstractItemView>(listWindow(), "JvListView");
}

void SessionDriver::open(const QString& password, const std::function<void()>& accepted) {
    m_password = password;
    m_accepted = accepted;
    // The count is taken before the click, as the click itself may already run events that paint
    // the list.
    const int paints = m_listPaints;
    Click(Child<QAbstractButton>(*m_menu, "Button_DataBase"));
    waitFor("open", [&] { return m_listPaints > paints; });
}

void SessionDriver::save() {
    // Read before the click, or a quick save could be missed. The file must exist throughout, as a
    // failing stat ends the step with an exception.
    const auto before = FileIdentity(m_menu->StorePath());
    Click(Child<QAbstractButton>(listWindow(), "Button_Save"));
    waitFor("save", [&] { return FileIdentity(m_menu->StorePath()) != before; });
}

void SessionDriver::sortBy(int column) {
    QHeaderView* header = nullptr;
    for (QHeaderView* candidate : list().findChildren<QHeaderView*>()) {
        if (candidate->orientation() == Qt::Horizontal) {
            header = candidate;
        }
    }
    if (header == nullptr) {
        throw std::runtime_error("the list has no headings");
    }
    // The middle of the heading, clear of the edges that resize it: a section at 120, 80 wide, is
    // clicked at 160. The position allows for scrolling, so the column must be in view.
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    const int paints = m_listPaints;
    Click(*header->viewport(), QPoint(x, header->height() / 2));
    waitFor("sort", [&] { return m_listPaints > paints; });
}

void SessionDriver::closeList() {
    listWindow().close();
    // The start window must be visible again before the next open can click its button.
    waitFor("close", [&] { return m_menu->isVisible(); });
}

} // namespace trenvik::bench
