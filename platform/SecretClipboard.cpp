#include "platform/SecretClipboard.h"

#include "core/Settings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <chrono>

#ifdef Q_OS_WIN
#include "platform/SecretClipboardWindows.h"
#endif

namespace trenvik {
namespace {

// The last secret copy, for as long as the application lives.
class LastSecretCopy : public QObject {
public:
    explicit LastSecretCopy(QCoreApplication* application) : QObject(application) {
        connect(application, &QCoreApplication::aboutToQuit, this, &LastSecretCopy::clearIfStillThere);
        m_forget.setSingleShot(true);
        connect(&m_forget, &QTimer::timeout, this, &LastSecretCopy::clearIfStillThere);
    }

    void put(QMimeData* data) {
        m_copy = data;
        QGuiApplication::clipboard()->setMimeData(data);
        const int seconds = ProgramSettings().clipboardClearSeconds;
        if (seconds > 0) {
            m_forget.start(std::chrono::seconds(seconds));
        } else {
            m_forget.stop();
        }
    }

    // The clipboard deletes what it held once anything else is copied, and gives back the very
    // data it was handed while it still holds it.
    void clearIfStillThere() {
        m_forget.stop();
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (m_copy && clipboard->mimeData() == m_copy) {
            clipboard->clear();
        }
    }

private:
    QPointer<const QMimeData> m_copy;
    QTimer m_forget;
};

// The text and its marks.
QMimeData* SecretMimeData(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
#ifdef Q_OS_WIN
    MarkSecretForWindows(data);
#else
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
#endif
    return data;
}

LastSecretCopy& TheLastSecretCopy() {
    static QPointer<LastSecretCopy> last;
    if (!last) {
        last = new LastSecretCopy(QCoreApplication::instance());
    }
    return *last;
}

} // namespace

void CopySecretText(const QString& text) {
    TheLastSecretCopy().put(SecretMimeData(text));
}

void ClearSecretCopy() {
    TheLastSecretCopy().clearIfStillThere();
}

} // namespace trenvik
