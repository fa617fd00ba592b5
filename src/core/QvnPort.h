#pragma once
// The installed implementation of one port, a service that a lower layer asks
// of a higher one. Until the higher layer installs its own at start-up the
// port's default answers "not available"; null puts the default back.
#include <type_traits>

template <class Port> class TQvnPort
{
public:
    static Port& Get() { return *s_pInstalled; }
    // The caller keeps ownership.
    static void Set(Port* port) { s_pInstalled = port ? port : &s_tDefault; }

private:
    static inline Port s_tDefault;
    static inline Port* s_pInstalled = &s_tDefault;
};

// A set of ports, installed together from one object that answers several of
// them: each port the object implements is installed, the others stay.
template <class... Ports> struct TQvnPortSet
{
    // The caller keeps ownership.
    template <class Host> static void Install(Host* host) { (InstallOne<Ports>(host), ...); }
    // Puts the default back in each port that `host` holds.
    template <class Host> static void Uninstall(Host* host) { (UninstallOne<Ports>(host), ...); }
    // Puts every port's default back.
    static void Reset() { (TQvnPort<Ports>::Set(nullptr), ...); }

private:
    template <class Port, class Host> static void InstallOne(Host* host)
    {
        if constexpr (std::is_base_of_v<Port, Host>)
            TQvnPort<Port>::Set(host);
    }
    template <class Port, class Host> static void UninstallOne(Host* host)
    {
        if constexpr (std::is_base_of_v<Port, Host>)
            if (&TQvnPort<Port>::Get() == host)
                TQvnPort<Port>::Set(nullptr);
    }
};
