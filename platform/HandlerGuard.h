#pragma once

#include <exception>
#include <utility>

namespace trenvik {

// The top-level error dialog: an error that escaped a handler, shown with its
// message and a line on what it means for the user; the program carries on.
void ShowEscapedError(const std::exception& error);

// Runs a handler so that no error unwinds through Qt's event delivery, which is
// not built for it: an error is shown in the top-level error dialog instead.
template <class Handler> void RunGuarded(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        ShowEscapedError(error);
    }
}

// A slot for connect() that runs object->method() guarded. Every handler that can reach the
// store or the file system (the start window's buttons, the list window's buttons, and its
// close, which may save) runs guarded: by Guarded where it is connected, by RunGuarded where Qt
// calls it as an event handler. Handlers that touch only widgets need no guard.
template <class Object> auto Guarded(Object* object, void (Object::*method)()) {
    return [object, method] { RunGuarded([&] { (object->*method)(); }); };
}

} // namespace trenvik
