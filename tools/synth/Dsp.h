#pragma once

// The synthesizer's building blocks. Everything is deterministic: noise comes from a seeded
// generator and no block reads the clock, so the same build writes the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace synth {

inline constexpr int kRateHz = 44100;
inline constexpr double kTau = 2.0 * std::numbers::pi;

using Buffer = std::vector<double>;

inline Buffer silence(double seconds) { return Buffer(static_cast<size_t>(seconds * kRateHz + 0.5), 0.0); }
inline double timeOf(size_t i) { return static_cast<double>(i) / kRateHz; }

// xorshift64*: tiny, fast and identical on every platform, unlike std distributions.
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    // White noise in [-1, 1).
    double white() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        const uint64_t r = state_ * 0x2545F4914F6CDD1Dull;
        return static_cast<double>(r >> 11) / 4503599627370496.0 - 1.0;  // 2^52
    }
    double uniform(double lo, double hi) { return lo + (hi - lo) * (white() * 0.5 + 0.5); }

private:
    uint64_t state_;
};

// RBJ biquad; coefficients may be reset every sample for sweeps.
class Biquad {
public:
    enum class Kind { Lowpass, Highpass, Bandpass };
    Biquad(Kind kind, double frequencyHz, double q) : kind_(kind) { set(frequencyHz, q); }

    void set(double frequencyHz, double q) {
        const double f = std::fmin(std::fmax(frequencyHz, 10.0), kRateHz * 0.45);
        const double w = kTau * f / kRateHz;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind_) {
        case Kind::Lowpass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
        case Kind::Highpass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
        case Kind::Bandpass: b0 = alpha; b1 = 0; b2 = -alpha; break;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0;
        a1_ = -2 * c / a0; a2_ = (1 - alpha) / a0;
    }

    double process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_; x1_ = x;
        y2_ = y1_; y1_ = y;
        return y;
    }

private:
    Kind kind_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Exponential decay to -60 dB over decaySeconds, after a linear attack.
inline double strike(double t, double attackSeconds, double decaySeconds) {
    if (t < 0) return 0;
    if (t < attackSeconds) return t / attackSeconds;
    return std::exp(-6.907755 * (t - attackSeconds) / decaySeconds);
}

// Attack, hold at 1, linear release: for sounds with a body (sprays, whooshes).
inline double gate(double t, double attackSeconds, double holdSeconds, double releaseSeconds) {
    if (t < 0) return 0;
    if (t < attackSeconds) return t / attackSeconds;
    t -= attackSeconds;
    if (t < holdSeconds) return 1;
    t -= holdSeconds;
    return t < releaseSeconds ? 1 - t / releaseSeconds : 0;
}

// A struck bar or bell: inharmonic partials, the higher ones dying sooner.
struct Partial {
    double ratio;
    double gain;
    double decaySeconds;
};

inline void addBell(Buffer& out, double startSeconds, double baseHz, const std::vector<Partial>& partials, double gain) {
    const auto start = static_cast<size_t>(startSeconds * kRateHz);
    for (size_t i = start; i < out.size(); ++i) {
        const double t = timeOf(i - start);
        double v = 0;
        for (const Partial& p : partials) v += p.gain * std::sin(kTau * baseHz * p.ratio * t) * strike(t, 0.0015, p.decaySeconds);
        out[i] += gain * v;
    }
}

// One grain of a breaking sound: a click of noise through a resonance.
inline void addGrain(Buffer& out, double startSeconds, double hz, double q, double decaySeconds, double gain, Noise& random) {
    Biquad ring(Biquad::Kind::Bandpass, hz, q);
    const auto start = static_cast<size_t>(startSeconds * kRateHz);
    const auto end = std::min(out.size(), start + static_cast<size_t>(decaySeconds * 1.2 * kRateHz));
    for (size_t i = start; i < end; ++i) {
        const double t = timeOf(i - start);
        out[i] += gain * 3.0 * ring.process(random.white() * strike(t, 0.0005, decaySeconds));
    }
}

// A tone of a few harmonics with soft vibrato: the voice of the jingles.
inline void addNote(Buffer& out, double startSeconds, double durationSeconds, double hz, double gain,
                    double brightness = 0.5) {
    const auto start = static_cast<size_t>(startSeconds * kRateHz);
    const auto end = std::min(out.size(), start + static_cast<size_t>((durationSeconds + 0.6) * kRateHz));
    double phase = 0;
    for (size_t i = start; i < end; ++i) {
        const double t = timeOf(i - start);
        const double vibrato = 1.0 + 0.004 * std::sin(kTau * 5.5 * t) * std::fmin(t / 0.25, 1.0);
        phase += kTau * hz * vibrato / kRateHz;
        double v = 0;
        double g = 1;
        for (int k = 1; k <= 6; ++k) {
            v += g * std::sin(k * phase);
            g *= brightness;
        }
        const double env = t < durationSeconds ? strike(t, 0.012, durationSeconds * 3.0)
                                               : strike(durationSeconds, 0.012, durationSeconds * 3.0) *
                                                     std::exp(-6.9 * (t - durationSeconds) / 0.6);
        out[i] += gain * v * env;
    }
}

// Finishing: DC and rumble out, a short fade at both ends (one-shots only), peak to target.
struct Finish {
    double peakDbfs = -3.0;
    double highpassHz = 25.0;
    double fadeSeconds = 0.003;
    bool loop = false;
};

inline void finish(Buffer& b, const Finish& f) {
    if (b.empty()) return;
    if (!f.loop) {
        Biquad hp(Biquad::Kind::Highpass, f.highpassHz, 0.707);
        for (double& x : b) x = hp.process(x);
        const auto fade = std::min(b.size() / 2, static_cast<size_t>(f.fadeSeconds * kRateHz));
        for (size_t i = 0; i < fade; ++i) {
            const double g = static_cast<double>(i) / fade;
            b[i] *= g;
            b[b.size() - 1 - i] *= g;
        }
    } else {
        // A filter would break the seam; a loop removes its mean instead.
        double mean = 0;
        for (double x : b) mean += x;
        mean /= static_cast<double>(b.size());
        for (double& x : b) x -= mean;
    }
    double peak = 0;
    for (double x : b) peak = std::fmax(peak, std::fabs(x));
    if (peak <= 0) return;
    const double gain = std::pow(10.0, f.peakDbfs / 20.0) / peak;
    for (double& x : b) x *= gain;
}

// Makes a loop of `seconds` from a longer render: the tail past the end is crossfaded into
// the head with equal power, so noise and drifting parts meet without a click.
inline Buffer crossfadeLoop(const Buffer& longer, double seconds, double fadeSeconds) {
    const auto n = static_cast<size_t>(seconds * kRateHz + 0.5);
    const auto fade = static_cast<size_t>(fadeSeconds * kRateHz);
    Buffer out(longer.begin(), longer.begin() + static_cast<long>(n));
    for (size_t i = 0; i < fade && n + i < longer.size(); ++i) {
        const double a = static_cast<double>(i) / fade;
        out[i] = out[i] * std::sin(a * std::numbers::pi / 2) + longer[n + i] * std::cos(a * std::numbers::pi / 2);
    }
    return out;
}

}  // namespace synth
