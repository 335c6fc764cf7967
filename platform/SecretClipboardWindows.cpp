#include "platform/SecretClipboardWindows.h"

// Before Qt's converter header, which takes the OLE types as known.
#include <windows.h>

#include <objidl.h>

#include <QGuiApplication>
#include <QMimeData>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qwindowsmime_p.h>

namespace trenvik {

const char* const WindowsSecretMark = "application/x-trenvik-secret";

namespace {

FORMATETC GlobalFormat(UINT format) {
    return {static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// Offers the two formats, each a DWORD 0, for data that carries the mark. Windows reads the
// first by its presence and the second by its value.
class SecretFormats final : public QNativeInterface::Private::QWindowsMime {
public:
    bool canConvertFromMime(const FORMATETC& format, const QMimeData* data) const override {
        return (format.cfFormat == m_exclude || format.cfFormat == m_history) && (format.tymed & TYMED_HGLOBAL) &&
               data->hasFormat(QLatin1StringView(WindowsSecretMark));
    }

    bool convertFromMime(const FORMATETC& format, const QMimeData* data, STGMEDIUM* medium) const override {
        if (!canConvertFromMime(format, data)) {
            return false;
        }
        const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof(DWORD));
        if (memory == nullptr) {
            return false;
        }
        *static_cast<DWORD*>(GlobalLock(memory)) = 0;
        GlobalUnlock(memory);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = memory;
        medium->pUnkForRelease = nullptr;
        return true;
    }

    QList<FORMATETC> formatsForMime(const QString& mimeType, const QMimeData*) const override {
        if (mimeType != QLatin1StringView(WindowsSecretMark)) {
            return {};
        }
        return {GlobalFormat(m_exclude), GlobalFormat(m_history)};
    }

    // Only ever put on the clipboard, never read from it.
    bool canConvertToMime(const QString&, IDataObject*) const override { return false; }
    QVariant convertToMime(const QString&, IDataObject*, QMetaType) const override { return {}; }
    QString mimeForFormat(const FORMATETC&) const override { return {}; }

private:
    const UINT m_exclude = RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing");
    const UINT m_history = RegisterClipboardFormatW(L"CanIncludeInClipboardHistory");
};

// Registered with the windows platform once, for the application's whole life.
void RegisterSecretFormats() {
    static const bool registered = [] {
        using QNativeInterface::Private::QWindowsApplication;
        auto* windows = qGuiApp->nativeInterface<QWindowsApplication>();
        if (windows == nullptr) {
            return false; // another platform, such as the tests' offscreen one
        }
        windows->registerMime(new SecretFormats);
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace

void MarkSecretForWindows(QMimeData* data) {
    RegisterSecretFormats();
    data->setData(QLatin1StringView(WindowsSecretMark), QByteArray());
}

} // namespace trenvik
