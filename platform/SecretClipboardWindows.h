#pragma once

class QMimeData;

namespace trenvik {

// The format that marks data as secret to this program's Windows clipboard formats.
extern const char* const WindowsSecretMark;

// Marks data so that Windows keeps it out of the clipboard history and its cloud sync and from
// clipboard monitors: on the clipboard, it also carries ExcludeClipboardContentFromMonitorProcessing
// and CanIncludeInClipboardHistory (a DWORD 0) under those very names, which Qt's own MIME types
// cannot give.
void MarkSecretForWindows(QMimeData* data);

} // namespace trenvik
