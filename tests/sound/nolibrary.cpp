// A sound client library by the real one's name that holds none of its functions: the cue
// player's tests run against it as on a machine without the library.
extern "C" int luminado_no_sound_library();

extern "C" int luminado_no_sound_library()
{
    return 0;
}
