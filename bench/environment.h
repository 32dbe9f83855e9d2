// The environment the benchmark hands the processes it starts.
#pragma once

#include <map>
#include <string>
#include <vector>

// This process's environment, as a copy to change before a spawn.
class Environment {
public:
    Environment();
    void set(const std::string &name, const std::string &value) { m_vars[name] = value; }
    void unset(const std::string &name) { m_vars.erase(name); }
    // NAME=value entries, as execve takes them.
    std::vector<std::string> entries() const;

private:
    std::map<std::string, std::string> m_vars;
};
