#include "scene/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace {

// --- A small synthesiser -------------------------------------------------------------
//
// Steady tones are damped resonators, gliding ones read a sine table, and envelopes decay
// by one multiply a sample: the whole bank costs a few milliseconds at start-up, where
// std::sin and std::exp per sample would cost several times that.

constexpr float SR = float(engine::AudioClip::SAMPLE_RATE);
constexpr float PI = 3.14159265358979f;
// -6 dBFS.
constexpr float PEAK = 0.5f;

constexpr int TABLE_SIZE = 4096;

const std::array<float, TABLE_SIZE + 1>& SineTable() {
    static const std::array<float, TABLE_SIZE + 1> table = [] {
        std::array<float, TABLE_SIZE + 1> t{};
        for (int i = 0; i <= TABLE_SIZE; ++i)
            t[i] = float(std::sin(2.0 * 3.14159265358979323846 * i / TABLE_SIZE));
        return t;
    }();
    return table;
}

// sin(2 pi cycles), for cycles in [0, 1).
inline float SinCycle(float cycles) {
    const auto& t = SineTable();
    float x = cycles * TABLE_SIZE;
    int i = int(x);
    float f = x - float(i);
    return t[i] + (t[i + 1] - t[i]) * f;
}

inline float Wrap(float cycles) { return cycles - float(int(cycles)); }

// The clips must be the same on every run, and drawing from the game's shared random
// source would shift every deal that follows; so the noise has a generator of its own,
// seeded per clip.
struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 1) {}
    std::uint32_t NextBits() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float Next() { return float(NextBits() >> 8) * (2.f / 16777216.f) - 1.f; }  // -1..1
    float Range(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }
};

using Buffer = std::vector<float>;

// Every clip is mixed in one float buffer that is reused from clip to clip: fresh pages
// cost a fault each on first touch, and at start-up those faults outweighed the maths.
void Silence(Buffer& b, float seconds) { b.assign(std::size_t(seconds * SR), 0.f); }

inline int SampleAt(float seconds) { return int(seconds * SR); }

// One partial of a tone: frequency ratio to the fundamental, level, and its own decay
// time (seconds to fall to 1/e; higher partials die sooner, as on a struck bar).
struct Partial {
    float ratio;
    float amp;
    float tau;
};

struct Note {
    float start = 0;   // seconds into the clip
    float length = 0;  // seconds; the release ends here
    float freq = 440;
    float gain = 1;
    float attack = 0.004f;
    float release = 0.02f;
    float glideTo = 0;  // end frequency of an exponential glide, 0: none
    float vibratoRate = 0;
    float vibratoDepth = 0;  // fraction of the frequency
    float vibratoDelay = 0;  // seconds before the vibrato fades in (over as long again)
};

// Attack ramp, release ramp and gain of a note or burst, at sample s of total.
inline float Envelope(int s, int total, int attack, int release, float gain) {
    float env = gain;
    if (s < attack) env *= float(s) / float(attack);
    if (s >= total - release) env *= float(total - s) / float(release);
    return env;
}

// Adds src to dst under the note's envelope: the ramps sample by sample, the plateau
// between them in a loop with no branch, which the compiler vectorises.
template <class T>
void MixEnveloped(float* dst, const T* src, int total, int attack, int release, float gain) {
    const int rampUp = std::min(attack, total);
    const int rampDown = std::max(rampUp, total - release);
    for (int s = 0; s < rampUp; ++s) dst[s] += Envelope(s, total, attack, release, gain) * float(src[s]);
    for (int s = rampUp; s < rampDown; ++s) dst[s] += gain * float(src[s]);
    for (int s = rampDown; s < total; ++s)
        dst[s] += Envelope(s, total, attack, release, gain) * float(src[s]);
}

void AddNote(Buffer& out, const Note& n, std::initializer_list<Partial> partials) {
    constexpr int MAX_PARTIALS = 12;
    float ratio[MAX_PARTIALS];
    float amp[MAX_PARTIALS];
    double fall[MAX_PARTIALS];
    int count = 0;
    for (const Partial& p : partials) {
        // A partial above Nyquist would fold back as a stray whistle.
        if (count == MAX_PARTIALS || n.freq * p.ratio >= SR * 0.45f) continue;
        ratio[count] = p.ratio;
        amp[count] = p.amp;
        fall[count] = p.tau > 0 ? std::exp(-1.0 / (double(p.tau) * SR)) : 1.0;
        ++count;
    }
    const int begin = SampleAt(n.start);
    const int total = std::min(SampleAt(n.length), int(out.size()) - begin);
    if (total <= 0 || count == 0) return;
    const int attack = std::max(1, SampleAt(n.attack));
    const int release = std::max(1, std::min(SampleAt(n.release), total));
    float* dst = out.data() + begin;

    if (n.glideTo <= 0 && n.vibratoDepth <= 0) {
        // A steady pitch: every partial is a decaying sine y[n] = A r^n sin(w n), made by
        // the resonator y[n] = 2 r^M cos(M w) y[n-M] - r^2M y[n-2M]: two multiplies a
        // sample, and with M = 4 four chains that do not wait on each other. Most of the
        // bank is steady notes, and this keeps it to a few milliseconds.
        constexpr int M = 4;
        static thread_local std::vector<double> scratch;
        scratch.assign(std::size_t(total), 0.0);
        double* sum = scratch.data();
        for (int k = 0; k < count; ++k) {
            const double w = 2.0 * 3.14159265358979323846 * double(n.freq * ratio[k]) / SR;
            const double r = fall[k];
            auto exact = [&](int i) { return double(amp[k]) * std::pow(r, i) * std::sin(w * i); };
            const double c = 2.0 * std::pow(r, M) * std::cos(M * w);
            const double r2 = std::pow(r, 2 * M);
            // The four chains live in registers: arrays here would round-trip through memory.
            double y0 = exact(0), y1 = exact(1), y2 = exact(2), y3 = exact(3);
            double z0 = exact(-4), z1 = exact(-3), z2 = exact(-2), z3 = exact(-1);
            int s = 0;
            for (; s + M <= total; s += M) {
                sum[s] += y0, sum[s + 1] += y1, sum[s + 2] += y2, sum[s + 3] += y3;
                const double n0 = c * y0 - r2 * z0, n1 = c * y1 - r2 * z1;
                const double n2 = c * y2 - r2 * z2, n3 = c * y3 - r2 * z3;
                z0 = y0, z1 = y1, z2 = y2, z3 = y3;
                y0 = n0, y1 = n1, y2 = n2, y3 = n3;
            }
            const double tail[M] = {y0, y1, y2, y3};
            for (int j = 0; s + j < total; ++j) sum[s + j] += tail[j];
        }
        MixEnveloped(dst, sum, total, attack, release, n.gain);
        return;
    }

    // A moving pitch: one running phase for the fundamental, glide and vibrato applied to
    // it. Whole-number partials (all the bank has) come from the fundamental's sine and
    // cosine by the Chebyshev step sin((k+1)x) = 2 cos(x) sin(kx) - sin((k-1)x), two
    // table reads a sample in all; any other partial reads the table itself.
    int harmonic[MAX_PARTIALS];
    float level[MAX_PARTIALS];
    float decay[MAX_PARTIALS];
    for (int k = 0, highest = 0; k < count; ++k) {
        const bool whole = ratio[k] == float(int(ratio[k])) && int(ratio[k]) > highest;
        harmonic[k] = whole ? int(ratio[k]) : 0;
        if (whole) highest = harmonic[k];
        level[k] = amp[k];
        decay[k] = float(fall[k]);
    }
    const float glide = n.glideTo > 0 ? std::pow(n.glideTo / n.freq, 1.f / float(total)) : 1.f;
    const int vibratoStart = SampleAt(n.vibratoDelay);
    const float vibratoStep = n.vibratoRate / SR;
    const float vibratoFade = 1.f / float(std::max(1, vibratoStart));
    float freq = n.freq;
    float vibratoPhase = 0;
    float phase = 0;
    for (int s = 0; s < total; ++s) {
        const float sine = SinCycle(phase);
        const float twoCos = 2.f * SinCycle(Wrap(phase + 0.25f));
        float below = 0, current = sine;  // sin((m-1)x), sin(mx)
        int m = 1;
        float sum = 0;
        for (int k = 0; k < count; ++k) {
            float value;
            if (harmonic[k]) {
                for (; m < harmonic[k]; ++m) {
                    const float next = twoCos * current - below;
                    below = current;
                    current = next;
                }
                value = current;
            } else {
                value = SinCycle(Wrap(phase * ratio[k]));
            }
            sum += level[k] * value;
            level[k] *= decay[k];
        }
        dst[s] += Envelope(s, total, attack, release, n.gain) * sum;

        float f = freq;
        if (n.vibratoDepth > 0 && s >= vibratoStart) {
            float fadeIn = std::min(1.f, float(s - vibratoStart) * vibratoFade);
            f *= 1.f + n.vibratoDepth * fadeIn * SinCycle(vibratoPhase);
            vibratoPhase = Wrap(vibratoPhase + vibratoStep);
        }
        phase += f * (1.f / SR);
        if (phase >= 1.f) phase -= 1.f;  // a step is under half a cycle
        freq *= glide;
    }
}

// A burst of band-passed noise: the paper-on-felt sound every card makes.
struct Burst {
    float start = 0;
    float length = 0.05f;
    float center = 2500;  // Hz, at the start of the burst
    float centerEnd = 0;  // Hz at the end (a sweep), 0: fixed
    float q = 1.2f;
    float attack = 0.002f;
    float tau = 0.015f;  // decay to 1/e
    float gain = 1;
};

void AddBurst(Buffer& out, const Burst& b, Noise& noise) {
    const int begin = SampleAt(b.start);
    const int total = std::min(SampleAt(b.length), int(out.size()) - begin);
    if (total <= 0) return;
    const int attack = std::max(1, SampleAt(b.attack));
    const int release = std::max(1, total / 5);
    const float fall = std::exp(-1.f / (b.tau * SR));
    const float sweep = b.centerEnd > 0 ? std::pow(b.centerEnd / b.center, 1.f / float(total)) : 1.f;
    const float k = 1.f / b.q;
    float center = b.center;
    float level = b.gain;
    float g = std::tan(PI * center / SR);
    float ic1 = 0, ic2 = 0;
    for (int s = 0; s < total; ++s) {
        // A trapezoidal state-variable filter: stable at any centre frequency, which the
        // textbook form is not near the top of the band. Only a sweep pays for the tan.
        if (sweep != 1.f) g = std::tan(PI * center / SR);
        const float a1 = 1.f / (1.f + g * (g + k));
        const float v3 = noise.Next() - ic2;
        const float v1 = a1 * ic1 + g * a1 * v3;
        const float v2 = ic2 + g * v1;
        ic1 = 2.f * v1 - ic1;
        ic2 = 2.f * v2 - ic2;
        const float band = k * v1;  // unit gain at the centre
        out[std::size_t(begin + s)] += Envelope(s, total, attack, release, level) * band;
        level *= fall;
        center *= sweep;
    }
}

// One-pole low-pass over the whole clip: takes the edge off a tone ("muted", "dull").
void LowPass(Buffer& out, float cutoff) {
    const float a = 1.f - std::exp(-2.f * PI * cutoff / SR);
    float y = 0;
    for (float& x : out) x = y += a * (x - y);
}

// Short fades at both ends (so the first and last samples are silence whatever the parts
// did), the peak brought to -6 dBFS, and 16-bit samples.
std::vector<std::int16_t> Finish(Buffer& b) {
    const int fadeIn = std::min<int>(SampleAt(0.001f), int(b.size()));
    const int fadeOut = std::min<int>(SampleAt(0.008f), int(b.size()));
    for (int i = 0; i < fadeIn; ++i) b[std::size_t(i)] *= float(i) / float(fadeIn);
    for (int i = 0; i < fadeOut; ++i) {
        float t = float(i) / float(fadeOut);  // 0 at the last sample
        b[b.size() - 1 - std::size_t(i)] *= 0.5f - 0.5f * std::cos(PI * t);
    }
    float peak = 0;
    for (float x : b) peak = std::max(peak, std::abs(x));
    const float scale = peak > 0 ? PEAK * 32767.f / peak : 0.f;
    std::vector<std::int16_t> pcm(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        // Within +-16384, so no clamping; the offset makes truncation round, without a
        // branch on the sign (which audio makes unpredictable).
        pcm[i] = std::int16_t(int(b[i] * scale + 16384.5f) - 16384);
    }
    return pcm;
}

// Equal temperament, A4 = 440 Hz; midi 60 is middle C.
float Midi(int note) { return 440.f * std::pow(2.f, float(note - 69) / 12.f); }

// --- The clips -----------------------------------------------------------------------

// A card laid down: a short slide of noise falling in pitch, and the soft tap of its edge.
void CardMove(Buffer& b) {
    Silence(b, 0.12f);
    Noise noise(0xC0FFEE01);
    AddBurst(b,
             {.length = 0.11f, .center = 3400, .centerEnd = 1300, .q = 1.1f, .attack = 0.004f, .tau = 0.028f},
             noise);
    AddNote(b, {.length = 0.06f, .freq = 190, .gain = 0.35f, .attack = 0.002f, .glideTo = 120},
            {{1, 1, 0.015f}});
}

// Several cards flicked off the stock, each a little quicker than the one before.
void CardsDraw(Buffer& b) {
    Silence(b, 0.26f);
    Noise noise(0xC0FFEE02);
    const float starts[] = {0.f, 0.05f, 0.093f, 0.13f};
    for (int i = 0; i < 4; ++i)
        AddBurst(b,
                 {.start = starts[i],
                  .length = 0.09f,
                  .center = 2600.f + 300.f * float(i),
                  .centerEnd = 1800.f + 200.f * float(i),
                  .q = 1.4f,
                  .attack = 0.0015f,
                  .tau = 0.014f,
                  .gain = 1.f - 0.1f * float(i)},
                 noise);
}

// A bright struck bar; the series climbs a major pentatonic from C6 to C7 so that a run
// of cards to the foundations is heard as a rising phrase.
void CardSent(Buffer& b, int step) {
    static constexpr int PENTATONIC[] = {84, 86, 88, 91, 93, 96};
    Silence(b, 0.5f);
    AddNote(b, {.length = 0.5f, .freq = Midi(PENTATONIC[step]), .attack = 0.003f, .release = 0.06f},
            {{1, 1, 0.26f}, {2, 0.28f, 0.12f}, {3, 0.1f, 0.07f}, {4.16f, 0.06f, 0.04f}});
}

// Coins raining: many small metallic pings, dense at first and thinning out, in high
// notes of one chord so the shower sounds bright rather than rattling.
void CoinsShower(Buffer& b) {
    Silence(b, 1.3f);
    Noise noise(0xC0FFEE03);
    static constexpr int NOTES[] = {98, 100, 103, 105, 108};  // D7 E7 G7 A7 C8
    for (int i = 0; i < 30; ++i) {
        float u = noise.Range(0.f, 1.f);
        float start = std::pow(u, 1.6f);
        float tau = noise.Range(0.035f, 0.08f);
        float freq = Midi(NOTES[noise.NextBits() % 5]) * noise.Range(0.995f, 1.005f);
        AddNote(b,
                {.start = start,
                 .length = std::min(4.f * tau, 1.3f - start),
                 .freq = freq,
                 .gain = noise.Range(0.5f, 1.f) * (1.f - 0.5f * start),
                 .attack = 0.001f,
                 .release = 0.01f},
                {{1, 1, tau}, {2.76f, 0.4f, tau * 0.5f}});
    }
}

// Ten beats a second apart for the last ten seconds of a timed game: a wooden tick and
// tock, the last three louder.
void CountdownSeconds10(Buffer& b) {
    Silence(b, 9.15f);
    Noise noise(0xC0FFEE04);
    for (int beat = 0; beat < 10; ++beat) {
        float start = float(beat);
        float gain = beat >= 7 ? 1.f : 0.65f;
        float freq = beat % 2 == 0 ? 2100.f : 1400.f;
        float tau = beat % 2 == 0 ? 0.018f : 0.026f;
        AddNote(b, {.start = start, .length = 0.14f, .freq = freq, .gain = gain, .attack = 0.001f},
                {{1, 1, tau}, {2.7f, 0.3f, tau * 0.4f}});
        AddBurst(b,
                 {.start = start,
                  .length = 0.012f,
                  .center = 5000,
                  .q = 0.8f,
                  .attack = 0.0005f,
                  .tau = 0.002f,
                  .gain = 0.5f * gain},
                 noise);
    }
}

// Four falling notes, soft and reedy, the last one long and wavering.
void GameLost(Buffer& b) {
    Silence(b, 1.55f);
    const std::initializer_list<Partial> reed = {
        {1, 1, 0.6f}, {2, 0.45f, 0.4f}, {3, 0.25f, 0.3f}, {4, 0.12f, 0.25f}, {5, 0.06f, 0.2f}};
    const int notes[] = {67, 66, 65};  // G4 F#4 F4
    for (int i = 0; i < 3; ++i)
        AddNote(b,
                {.start = 0.32f * float(i),
                 .length = 0.3f,
                 .freq = Midi(notes[i]),
                 .gain = 0.8f,
                 .attack = 0.015f,
                 .release = 0.05f},
                reed);
    AddNote(b,
            {.start = 0.96f,
             .length = 0.58f,
             .freq = Midi(64),
             .gain = 0.85f,
             .attack = 0.015f,
             .release = 0.2f,
             .glideTo = Midi(64) * 0.97f,
             .vibratoRate = 5.5f,
             .vibratoDepth = 0.012f,
             .vibratoDelay = 0.08f},
            reed);
    LowPass(b, 2500);
}

// A riffle shuffle: a run of tiny clicks that speeds up and slows down, then the deck
// squared on the table.
void GameStart(Buffer& b) {
    Silence(b, 0.75f);
    Noise noise(0xC0FFEE05);
    constexpr int CLICKS = 28;
    float t = 0.01f;
    for (int i = 0; i < CLICKS; ++i) {
        // 0 at both ends, 1 halfway (clamped: sin(pi) in floats is a hair below zero).
        float middle = std::max(0.f, std::sin(PI * float(i) / float(CLICKS - 1)));
        AddBurst(b,
                 {.start = t,
                  .length = 0.03f,
                  .center = noise.Range(3000.f, 4500.f),
                  .q = 1.6f,
                  .attack = 0.0008f,
                  .tau = 0.005f,
                  .gain = 0.3f + 0.5f * std::sqrt(middle)},
                 noise);
        t += 0.028f - 0.013f * middle;
    }
    AddBurst(b,
             {.start = 0.6f,
              .length = 0.12f,
              .center = 700,
              .q = 0.9f,
              .attack = 0.002f,
              .tau = 0.03f,
              .gain = 1.2f},
             noise);
    AddNote(b, {.start = 0.6f, .length = 0.12f, .freq = 150, .gain = 0.5f, .attack = 0.002f, .glideTo = 110},
            {{1, 1, 0.03f}});
}

// A muted low bonk: a falling thump under a felt.
void NoMove(Buffer& b) {
    Silence(b, 0.22f);
    Noise noise(0xC0FFEE06);
    AddNote(b, {.length = 0.22f, .freq = 155, .attack = 0.003f, .release = 0.05f, .glideTo = 95},
            {{1, 1, 0.055f}, {2, 0.25f, 0.03f}, {3, 0.08f, 0.02f}});
    AddBurst(b, {.length = 0.02f, .center = 400, .q = 0.7f, .attack = 0.001f, .tau = 0.006f, .gain = 0.6f},
             noise);
    LowPass(b, 900);
}

// Two dull buzzes, the "no" of a stock that may not be turned again: a low sawtooth (its
// harmonics summed up to about 1.3 kHz) doubled slightly out of tune so it grates.
void VegasCross(Buffer& b) {
    Silence(b, 0.42f);
    const std::initializer_list<Partial> saw = {
        {1, 1, 0},      {2, 0.5f, 0},   {3, 0.33f, 0},  {4, 0.25f, 0}, {5, 0.2f, 0},    {6, 0.167f, 0},
        {7, 0.143f, 0}, {8, 0.125f, 0}, {9, 0.111f, 0}, {10, 0.1f, 0}, {11, 0.091f, 0}, {12, 0.083f, 0}};
    for (float start : {0.f, 0.22f}) {
        AddNote(
            b,
            {.start = start, .length = 0.18f, .freq = 98, .gain = 0.6f, .attack = 0.008f, .release = 0.03f},
            saw);
        AddNote(
            b,
            {.start = start, .length = 0.18f, .freq = 104, .gain = 0.4f, .attack = 0.008f, .release = 0.03f},
            saw);
    }
    LowPass(b, 700);
}

// A short fanfare: a quick C major arpeggio whose notes ring on into the chord, topped by
// a held C6 with a little vibrato.
void Win(Buffer& b) {
    Silence(b, 1.6f);
    const std::initializer_list<Partial> brass = {
        {1, 1, 0.9f}, {2, 0.5f, 0.5f}, {3, 0.33f, 0.35f}, {4, 0.2f, 0.25f}, {5, 0.12f, 0.2f}};
    const int chord[] = {72, 76, 79};  // C5 E5 G5
    for (int i = 0; i < 3; ++i)
        AddNote(b,
                {.start = 0.11f * float(i),
                 .length = 1.6f - 0.11f * float(i),
                 .freq = Midi(chord[i]),
                 .gain = 0.55f,
                 .attack = 0.012f,
                 .release = 0.35f},
                brass);
    AddNote(b,
            {.start = 0.33f,
             .length = 1.27f,
             .freq = Midi(84),
             .gain = 0.8f,
             .attack = 0.012f,
             .release = 0.4f,
             .vibratoRate = 5.f,
             .vibratoDepth = 0.006f,
             .vibratoDelay = 0.2f},
            brass);
    LowPass(b, 5000);
}

void Synthesise(MusicManager::Sfx sfx, Buffer& b) {
    using Sfx = MusicManager::Sfx;
    switch (sfx) {
        case Sfx::CardMove:
            return CardMove(b);
        case Sfx::CardsDraw:
            return CardsDraw(b);
        case Sfx::CardSent1:
        case Sfx::CardSent2:
        case Sfx::CardSent3:
        case Sfx::CardSent4:
        case Sfx::CardSent5:
        case Sfx::CardSent6:
            return CardSent(b, int(sfx) - int(Sfx::CardSent1));
        case Sfx::CoinsShower:
            return CoinsShower(b);
        case Sfx::CountdownSeconds10:
            return CountdownSeconds10(b);
        case Sfx::GameLost:
            return GameLost(b);
        case Sfx::GameStart:
            return GameStart(b);
        case Sfx::NoMove:
            return NoMove(b);
        case Sfx::VegasCross:
            return VegasCross(b);
        case Sfx::Win:
            return Win(b);
    }
    Silence(b, 0.01f);
}

}  // namespace

engine::AudioClipPtr MakeSfxClip(MusicManager::Sfx sfx) {
    static thread_local Buffer mix;
    // Room for the longest clip (the countdown) from the start, so the buffer never
    // moves to fresh pages as the clips grow (reserving touches no page).
    if (mix.capacity() == 0) mix.reserve(std::size_t(10 * SR));
    Synthesise(sfx, mix);
    return std::make_shared<engine::AudioClip>(std::string(MusicManager::SfxName(sfx)), 1, Finish(mix));
}

std::vector<engine::AudioClipPtr> MakeSfxClips() {
    // Made once per process: clips never change once made, and every new scene (each test
    // builds several) would otherwise pay the synthesis again. Each is synthesised when it
    // is first played, in a buffer of its own that goes with it: a game that never runs a
    // timed game never holds the countdown's nine seconds.
    static const std::vector<engine::AudioClipPtr> clips = [] {
        std::vector<engine::AudioClipPtr> made;
        made.reserve(MusicManager::SFX_COUNT);
        for (std::size_t i = 0; i < MusicManager::SFX_COUNT; ++i) {
            const auto sfx = MusicManager::Sfx(i);
            made.push_back(
                std::make_shared<engine::AudioClip>(std::string(MusicManager::SfxName(sfx)), 1, [sfx] {
                    Buffer mix;
                    Synthesise(sfx, mix);
                    return Finish(mix);
                }));
        }
        return made;
    }();
    return clips;
}
