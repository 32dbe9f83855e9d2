// Readings of /proc, of the process's CPU clock and of malloc.
#include "procreadings.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <sstream>
#include <string>
#include <unistd.h>

// Takes each reading afresh from the kernel or malloc and keeps nothing between calls, so growth
// or time spent comes from subtracting two readings.
double procStatCpuSeconds()
{
    std::ifstream in("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name in field 2 may itself hold spaces and parentheses, so counting starts after the
    // last ')' and the space behind it.
    std::istringstream rest(all.substr(all.rfind(')') + 2));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::stoll(field);
        if (i == 15)
            stime = std::stoll(field);
    }
    // At 100 ticks a second, 250 + 50 ticks make 3.0 s.
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

double cpuClockSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

namespace {

long long statmBytes(bool anonymousOnly)
{
    std::ifstream in("/proc/self/statm");
    long long size = 0;
    long long resident = 0;
    long long shared = 0;
    in >> size >> resident >> shared;
    // statm counts pages: 3000 resident, 2000 of them shared, leave 1000 × 4096 = 4096000 bytes.
    return (anonymousOnly ? resident - shared : resident) * sysconf(_SC_PAGESIZE);
}

} // namespace

long long residentBytes()
{
    return statmBytes(false);
}

long long anonymousBytes()
{
    return statmBytes(true);
}

long long heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that malloc maps on their own are counted in hblkhd, not in uordblks.
    return (long long)(info.uordblks + info.hblkhd);
}

long long peakResidentKiB(pid_t pid)
{
    // Must be read while the process still runs: once it has exited, its status has no VmHWM line
    // and the result is -1.
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6));
    }
    return -1;
}

double loadAverage()
{
    double load = -1;
    if (std::FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = -1;
        std::fclose(f);
    }
    return load;
}
