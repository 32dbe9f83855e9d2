// The sound server's client library, loaded at run time.
#include "pulseapi.h"

#include <dlfcn.h>

// Opens the client library and fills a table of function pointers from it, one symbol at a time.
// The table comes back by value, and its loaded flag is true only when the library opened and each
// lookup succeeded. Callers go by that flag and not by single pointers, since a partly filled
// table can come back too.
PulseApi PulseApi::load()
{
    void *library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return {};
    // F is deduced from the member passed in, so the cast always matches that member's declared
    // type; nothing checks that the name fits the member.
    const auto find = [library]<typename F>(F &function, const char *name) {
        function = reinterpret_cast<F>(dlsym(library, name));
        return function != nullptr;
    };
    PulseApi api;
    // The chain stops at the first symbol not found: members before it are set, those after it
    // stay null and loaded is false.
    api.loaded =
        find(api.loopNew, "pa_threaded_mainloop_new") &&
        find(api.loopFree, "pa_threaded_mainloop_free") &&
        find(api.loopStart, "pa_threaded_mainloop_start") &&
        find(api.loopStop, "pa_threaded_mainloop_stop") &&
        find(api.lock, "pa_threaded_mainloop_lock") &&
        find(api.unlock, "pa_threaded_mainloop_unlock") &&
        find(api.wait, "pa_threaded_mainloop_wait") &&
        find(api.signal, "pa_threaded_mainloop_signal") &&
        find(api.loopApi, "pa_threaded_mainloop_get_api") &&
        find(api.contextNew, "pa_context_new") &&
        find(api.contextOnState, "pa_context_set_state_callback") &&
        find(api.contextConnect, "pa_context_connect") &&
        find(api.contextState, "pa_context_get_state") &&
        find(api.contextDisconnect, "pa_context_disconnect") &&
        find(api.contextUnref, "pa_context_unref") && find(api.streamNew, "pa_stream_new") &&
        find(api.streamOnState, "pa_stream_set_state_callback") &&
        find(api.streamConnect, "pa_stream_connect_playback") &&
        find(api.streamState, "pa_stream_get_state") && find(api.streamWrite, "pa_stream_write") &&
        find(api.streamDrain, "pa_stream_drain") &&
        find(api.streamDisconnect, "pa_stream_disconnect") &&
        find(api.streamUnref, "pa_stream_unref") &&
        find(api.operationState, "pa_operation_get_state") &&
        find(api.operationUnref, "pa_operation_unref");
    return api;
}
