// The environment copied from this process's.
#include "environment.h"

// Copies the process's variables into a map, so changes stay in the copy and entries() lists them
// by name.
extern char **environ;

Environment::Environment()
{
    for (char **e = environ; *e; ++e) {
        const std::string entry(*e);
        const auto eq = entry.find('=');
        // Without a '=', the whole entry becomes the name.
        m_vars[entry.substr(0, eq)] = eq == std::string::npos ? "" : entry.substr(eq + 1);
    }
}

std::vector<std::string> Environment::entries() const
{
    std::vector<std::string> out;
    for (const auto &[name, value] : m_vars)
        out.push_back(name + "=" + value);
    return out;
}
