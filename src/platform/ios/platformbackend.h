#pragma once

// Selects the implementation of one platform service: the real Linux one, or a
// fake that a test puts in place (the selector does not own the fake).
template<class Backend, class LinuxBackend>
class PlatformBackend
{
public:
    static Backend *current() { return s_selected ? s_selected : linuxBackend(); }
    static void select(Backend *backend) { s_selected = backend; }

private:
    static Backend *linuxBackend()
    {
        static LinuxBackend backend;
        return &backend;
    }
    static inline Backend *s_selected = nullptr;
};
