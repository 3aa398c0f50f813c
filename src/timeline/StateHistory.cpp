/*
 * Keeps each task's stretches in a ring, oldest first, the texts cut to fixed room. Change ends
 * the open entry and pushes a new open one; Add pushes one that is already over and closes
 * nothing, so the last entry must not be open then. Both refuse times before the last entry's
 * Ended, which keeps the ring in order, and both finish with Push and then Forget.
 */
#include "StateHistory.h"

#include <algorithm>

namespace {

// What of `text` is kept in `room` bytes with the closing zero: cut at a character
// boundary, so that a cut text is still UTF-8.
std::string_view Kept(std::string_view text, std::size_t room)
{
    // With room 48, a longer text is first cut to 47 bytes. If a two-byte character fills bytes 46
    // and 47, byte 47 is a continuation byte, so the cut moves back to 46 and the whole character
    // goes.
    std::size_t length = std::min(text.size(), room - 1);
    if (length < text.size())
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    return text.substr(0, length);
}

template <std::size_t Room>
void CopyText(std::array<char, Room>& to, std::string_view text)
{
    const std::string_view kept = Kept(text, Room);
    std::copy(kept.begin(), kept.end(), to.begin());
    to[kept.size()] = '\0';
}

bool SameText(const char* stored, std::string_view text, std::size_t room)
{
    // The new text is cut in the same way before comparing; otherwise a text too long for its room
    // would look new on every call.
    return std::string_view(stored) == Kept(text, room);
}

} // namespace

void TStateHistory::Change(std::uint16_t task, TStateClass stateClass, std::string_view brief,
                           std::string_view detail, std::uint32_t at)
{
    TRing& ring = (*Rings)[task];
    if (ring.Count != 0) {
        TEntry& last = ring.Last();
        if (at < last.Ended)
            return;
        if (last.Open && last.Class == stateClass && SameText(last.Brief.data(), brief, BriefRoom) &&
            SameText(last.Detail.data(), detail, DetailRoom))
            return;
        if (last.Open) {
            last.Open = false;
            last.Ended = at;
        }
    }
    TEntry entry = Entry(stateClass, brief, detail, at);
    entry.Open = true;
    // While the entry is open, Ended holds its beginning, so the one test against last.Ended in
    // Change serves open and closed entries alike.
    entry.Ended = at;
    Push(ring, entry);
    Forget(ring, at);
}

void TStateHistory::Add(std::uint16_t task, TStateClass stateClass, std::string_view brief, std::string_view detail,
                        std::uint32_t began, std::uint32_t ended)
{
    TRing& ring = (*Rings)[task];
    if (ended < began || (ring.Count != 0 && began < ring.Last().Ended))
        return;
    TEntry entry = Entry(stateClass, brief, detail, began);
    entry.Ended = ended;
    Push(ring, entry);
    Forget(ring, ended);
}

void TStateHistory::Push(TRing& ring, const TEntry& entry)
{
    // Dropping the oldest first frees the slot that Last then names: with First at 1 and Count
    // back at 448, Last is (1 + 447) % 448 = 0.
    if (ring.Count == RingSize) {
        ring.First = static_cast<std::uint16_t>((ring.First + 1) % RingSize);
        --ring.Count;
    }
    ++ring.Count;
    ring.Last() = entry;
    ++FRevision;
}

// Only whole stretches go: one that began before the day it ended in still shows its part.
void TStateHistory::Forget(TRing& ring, std::uint32_t now)
{
    // At 200,000 the horizon is 113,600, and an entry that ended right then goes. The last entry
    // stays however old it is, so Known remains true.
    const std::uint32_t horizon = now > Span ? now - Span : 0;
    while (ring.Count > 1 && !ring.At(0).Open && ring.At(0).Ended <= horizon) {
        ring.First = static_cast<std::uint16_t>((ring.First + 1) % RingSize);
        --ring.Count;
    }
}

TStateHistory::TEntry TStateHistory::Entry(TStateClass stateClass, std::string_view brief, std::string_view detail,
                                           std::uint32_t began)
{
    TEntry entry;
    entry.Began = began;
    entry.Class = stateClass;
    CopyText(entry.Brief, brief);
    CopyText(entry.Detail, detail);
    return entry;
}

std::vector<TStateStretch> TStateHistory::Stretches(std::uint16_t task, std::uint32_t t0, std::uint32_t t1) const
{
    std::vector<TStateStretch> stretches;
    const TRing& ring = (*Rings)[task];
    for (std::size_t i = 0; i < ring.Count; ++i) {
        const TEntry& entry = ring.At(i);
        const std::uint32_t ended = entry.Open ? std::max(t1, entry.Began) : entry.Ended;
        // A stretch that ends exactly at t0 is left out, while one that begins exactly at t1 is
        // kept.
        if (entry.Began > t1 || ended <= t0)
            continue;
        stretches.push_back({entry.Class, entry.Brief.data(), entry.Detail.data(), entry.Began, ended, entry.Open});
    }
    return stretches;
}
