// Sounds of the drive and its outcomes.

#include "Sounds.h"

namespace synth {

namespace {

// The relay of an indicator: a sharp tick when it closes, a softer tock when it opens.
void addRelay(Buffer& out, double startSeconds, double toneHz, double gain, uint64_t seed) {
    Noise random(seed);
    Biquad body(Biquad::Kind::Bandpass, toneHz, 5.0);
    Biquad case_(Biquad::Kind::Bandpass, toneHz * 0.37, 3.0);
    const auto start = static_cast<size_t>(startSeconds * kRateHz);
    for (size_t i = start; i < std::min(out.size(), start + static_cast<size_t>(0.05 * kRateHz)); ++i) {
        const double t = timeOf(i - start);
        const double excite = random.white() * strike(t, 0.0003, 0.004);
        out[i] += gain * (2.5 * body.process(excite) + 1.8 * case_.process(excite));
    }
}

}  // namespace

// One blink period (0.8 s): tick when the lamp lights, tock when it goes dark. It loops for
// as long as a signal is on, and ends in silence so the loop needs no crossfade.
Buffer turnSignal() {
    Buffer out = silence(0.8);
    addRelay(out, 0.0, 3100.0, 1.0, 53);
    addRelay(out, 0.4, 2300.0, 0.6, 59);
    finish(out, {.peakDbfs = -6.0, .highpassHz = 300.0, .fadeSeconds = 0.0005});
    return out;
}

// A hit: a heavy low thud, crunching sheet metal, then bits of debris settling.
Buffer crash() {
    Buffer out = silence(1.4);
    Noise random(61);
    // The thud: a falling sine under a burst of dark noise.
    double phase = 0.0;
    Biquad dark(Biquad::Kind::Lowpass, 900.0, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double hz = 38.0 + 90.0 * std::exp(-t / 0.05);
        phase += kTau * hz / kRateHz;
        dark.set(300.0 + 3500.0 * std::exp(-t / 0.06), 0.7);
        out[i] += 0.9 * std::sin(phase) * strike(t, 0.002, 0.35) + 1.2 * dark.process(random.white()) * strike(t, 0.001, 0.5);
    }
    // Crunch: bursts of noise ringing through sheet-metal resonances, densest at the start.
    // One draw a statement, as a function's arguments are evaluated in an order each compiler
    // picks; the last argument is drawn first, as when the shipped sounds were made.
    for (int g = 0; g < 40; ++g) {
        const double at = 0.005 + 0.35 * std::pow(random.uniform(0, 1), 1.8);
        const double gain = random.uniform(0.25, 0.7) * (1.0 - at);
        const double decaySeconds = random.uniform(0.02, 0.09);
        const double q = random.uniform(4.0, 14.0);
        const double hz = random.uniform(450.0, 3800.0);
        addGrain(out, at, hz, q, decaySeconds, gain, random);
    }
    // A few panels still ringing, and small debris landing later.
    const std::vector<Partial> panel = {{1.0, 1.0, 0.4}, {1.71, 0.6, 0.3}, {2.83, 0.35, 0.2}};
    addBell(out, 0.02, 310.0, panel, 0.08);
    addBell(out, 0.05, 470.0, panel, 0.06);
    for (int g = 0; g < 8; ++g) {
        const double gain = random.uniform(0.08, 0.2);
        const double hz = random.uniform(2500.0, 6000.0);
        const double at = 0.35 + 0.65 * random.uniform(0, 1);
        addGrain(out, at, hz, 18.0, 0.03, gain, random);
    }
    finish(out, {.peakDbfs = -1.5, .highpassHz = 30.0, .fadeSeconds = 0.02});
    return out;
}

// Level complete: a rising major arpeggio ending on a held chord.
Buffer successJingle() {
    Buffer out = silence(1.9);
    const double c5 = 523.25, e5 = 659.26, g5 = 783.99, c6 = 1046.5;
    addNote(out, 0.00, 0.13, c5, 0.28, 0.45);
    addNote(out, 0.12, 0.13, e5, 0.28, 0.45);
    addNote(out, 0.24, 0.13, g5, 0.28, 0.45);
    addNote(out, 0.36, 0.9, c6, 0.30, 0.42);
    addNote(out, 0.36, 0.9, g5, 0.18, 0.4);
    addNote(out, 0.36, 0.9, e5, 0.16, 0.4);
    // A sparkle over the last chord.
    const std::vector<Partial> glint = {{1.0, 1.0, 0.5}, {2.0, 0.3, 0.3}};
    addBell(out, 0.38, 2093.0, glint, 0.08);
    addBell(out, 0.46, 2637.0, glint, 0.06);
    finish(out, {.peakDbfs = -3.0, .fadeSeconds = 0.03});
    return out;
}

// Failure: a falling, drooping phrase on a darker voice.
Buffer failSting() {
    Buffer out = silence(1.6);
    const double g4 = 392.0, fs4 = 369.99, f4 = 349.23;
    addNote(out, 0.00, 0.18, g4, 0.3, 0.6);
    addNote(out, 0.20, 0.18, fs4, 0.3, 0.6);
    addNote(out, 0.40, 0.18, f4, 0.3, 0.6);
    // The last note sags a quarter tone as it dies.
    const auto start = static_cast<size_t>(0.60 * kRateHz);
    double phase = 0.0;
    for (size_t i = start; i < out.size(); ++i) {
        const double t = timeOf(i - start);
        const double hz = 329.63 * (1.0 - 0.03 * std::fmin(t / 0.7, 1.0)) * (1.0 + 0.012 * std::sin(kTau * 6.0 * t));
        phase += kTau * hz / kRateHz;
        double v = 0, g = 1;
        for (int k = 1; k <= 6; ++k, g *= 0.55) v += g * std::sin(k * phase);
        out[i] += 0.32 * v * strike(t, 0.01, 1.2) * (t < 0.8 ? 1.0 : std::exp(-(t - 0.8) / 0.08));
    }
    finish(out, {.peakDbfs = -3.0, .fadeSeconds = 0.03});
    return out;
}

// Checkpoint reached: two bright bell strokes a fifth apart.
Buffer checkpointPing() {
    Buffer out = silence(0.7);
    const std::vector<Partial> bell = {{1.0, 1.0, 0.45}, {2.0, 0.35, 0.3}, {2.76, 0.2, 0.2}, {5.4, 0.08, 0.1}};
    addBell(out, 0.0, 1568.0, bell, 0.4);   // G6
    addBell(out, 0.07, 2349.3, bell, 0.35);  // D7
    finish(out, {.peakDbfs = -3.0, .highpassHz = 200.0, .fadeSeconds = 0.02});
    return out;
}

}  // namespace synth
