/*
 * Records timed begin and end events cheaply and folds them later into statistics per section
 * name. AddEvent only appends to a buffer; ProcessEvents replays it in order, when the buffer is
 * full or the session ends, and adds its own duration to the overhead. EndSession then takes that
 * overhead off the session's length, and GetReport reads the result. All of it works on the one
 * State returned by S().
 */
#include "platform/KProfiler.h"

#include "platform/KMiscTools.h"
#include "platform/MireString.h"

#include <map>
#include <vector>

namespace Mire {

namespace {

struct Event {
    const char *section;
    uint32_t time;
    int kind;
};

struct Section {
    uint32_t start = 0;
    uint32_t total = 0;
    uint32_t longest = 0;
    int depth = 0;
    int calls = 0;
};

constexpr size_t kMaxEvents = 65536;

struct State {
    bool active = false;
    uint32_t start = 0;
    uint32_t total = 0;
    uint32_t overhead = 0;
    std::vector<Event> events;
    std::map<std::string, Section> sections; // byte-wise name order
    Profiler::Clock clock = &KMiscTools::getElapsedMs;
};

State &S() {
    static State state;
    return state;
}

uint32_t Now() {
    return S().clock();
}

} // namespace

void Profiler::SetClock(Clock clock) {
    S().clock = clock ? clock : &KMiscTools::getElapsedMs;
}

bool Profiler::IsActive() {
    return S().active;
}

void Profiler::BeginSession() {
    State &s = S();
    s.sections.clear();
    s.events.clear();
    s.total = 0;
    s.overhead = 0;
    s.active = true;
    // Read last, so clearing the previous session's data isn't timed.
    s.start = Now();
}

void Profiler::EndSession() {
    State &s = S();
    // Must come before the total is taken, as this last fold still adds to the overhead.
    ProcessEvents();
    s.active = false;
    // Started at 1000, ended at 1500 with 20 ms of folding, the session counts 480 ms.
    s.total = Now() - s.overhead - s.start;
}

void Profiler::AddEvent(const char *section, int kind) {
    State &s = S();
    if (!s.active || !section) return;
    // Folding comes before Now() is read below, so the new event's time lies after the fold.
    if (s.events.size() >= kMaxEvents) ProcessEvents();
    s.events.push_back(Event{section, Now(), kind});
}

void Profiler::ProcessEvents() {
    State &s = S();
    const uint32_t t0 = Now();
    for (const Event &event : s.events) {
        if (event.kind == kBegin) {
            Section &section = s.sections[event.section];
            ++section.calls;
            // Only the outermost begin sets the start, so recursion isn't counted twice: begins at
            // 10 and 12 with ends at 15 and 20 give two calls and 10 ms in total.
            if (section.depth == 0) section.start = event.time;
            ++section.depth;
            continue;
        }
        auto it = s.sections.find(event.section);
        if (it == s.sections.end()) continue;
        Section &section = it->second;
        // An end without its begin (the begin fell into an earlier session) changes nothing.
        if (section.depth == 0) continue;
        if (--section.depth == 0) {
            // Unsigned subtraction stays right when the clock wraps between begin and end:
            // 0xFFFFFFF0 to 0x10 is 32 ms.
            const uint32_t elapsed = event.time - section.start;
            section.total += elapsed;
            if (elapsed > section.longest) section.longest = elapsed;
        }
    }
    // Section depths survive this, so a section open across a fold is closed by an end in the next
    // batch.
    s.events.clear();
    s.overhead += Now() - t0;
}

std::string Profiler::GetReport() {
    const State &s = S();
    std::string report = FormatString("Total Time: %lu ms\n", static_cast<unsigned long>(s.total));
    for (const auto &[name, section] : s.sections) {
        // Profiling stopped within the same millisecond leaves no time to share out.
        const double percent = s.total ? double(section.total) / double(s.total) * 100.0 : 0.0;
        const double average = section.calls ? double(section.total) / section.calls : 0.0;
        report += FormatString("%s (%d calls, %%%.2f time): %lu ms (%.2f avg, %u longest)\n", name.c_str(),
                               section.calls, percent, static_cast<unsigned long>(section.total), average,
                               section.longest);
    }
    return report;
}

} // namespace Mire
