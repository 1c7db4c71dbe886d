// Sounds that loop while the car drives. Every periodic part completes a whole number of
// cycles in the loop, and every noise part is crossfaded across the seam, so the mixer can
// loop them sample-exact and pitch them with the revs.

#include "Sounds.h"

namespace synth {

// Idle of a four-cylinder: 40 firings a second (1,200 rpm). The game raises the pitch with
// the revs, so the clip keeps its energy low: at 4x it still sits under 1 kHz.
Buffer engineHum() {
    constexpr double kLoopSeconds = 1.0;
    constexpr double kFiringHz = 40.0;
    const size_t n = static_cast<size_t>(kLoopSeconds * kRateHz);
    Buffer tone(n, 0.0);
    Noise random(11);
    // Harmonics of the firing rate with a formant near 160 Hz (the exhaust's resonance) and
    // fixed random phases, which makes a pulse train sound like combustion rather than a buzz.
    for (int k = 1; k <= 24; ++k) {
        const double hz = kFiringHz * k;
        const double formant = 1.0 / (1.0 + std::pow((hz - 160.0) / 140.0, 2.0));
        const double gain = (0.35 + formant) / std::pow(k, 0.7);
        const double phase = random.uniform(0, kTau);
        for (size_t i = 0; i < n; ++i) tone[i] += gain * std::sin(kTau * hz * timeOf(i) + phase);
    }
    // Half-order throb: one cylinder a touch stronger than the others (20 Hz, whole cycles).
    for (size_t i = 0; i < n; ++i) tone[i] *= 1.0 + 0.18 * std::sin(kTau * 20.0 * timeOf(i));
    // Slow unsteadiness of a real idle: 2 Hz and 3 Hz, whole cycles too.
    for (size_t i = 0; i < n; ++i)
        tone[i] *= 1.0 + 0.06 * std::sin(kTau * 2.0 * timeOf(i)) + 0.04 * std::sin(kTau * 3.0 * timeOf(i) + 1.0);

    // Exhaust breath: low noise pulsing with the firings.
    const double extraSeconds = 0.1;
    Buffer breath = silence(kLoopSeconds + extraSeconds);
    Biquad lowpass(Biquad::Kind::Lowpass, 500.0, 0.8);
    for (size_t i = 0; i < breath.size(); ++i) {
        const double pulse = 0.5 + 0.5 * std::cos(kTau * kFiringHz * timeOf(i));
        breath[i] = lowpass.process(random.white()) * pulse * pulse;
    }
    const Buffer breathLoop = crossfadeLoop(breath, kLoopSeconds, extraSeconds);

    Buffer out(n);
    double peak = 0;
    for (double x : tone) peak = std::fmax(peak, std::fabs(x));
    for (size_t i = 0; i < n; ++i) {
        // Soft saturation rounds the peaks the way a muffler does.
        const double x = tone[i] / peak * 1.4 + 2.2 * breathLoop[i];
        out[i] = std::tanh(x);
    }
    finish(out, {.peakDbfs = -3.0, .loop = true});
    return out;
}

// Rubber squeal: a tone wavering around 880 Hz with its overtones, over a band of hiss.
Buffer tyreSkid() {
    constexpr double kLoopSeconds = 1.0;
    const size_t n = static_cast<size_t>(kLoopSeconds * kRateHz);
    Buffer squeal(n, 0.0);
    // 880 Hz and whole-cycle wavers (7 Hz, 3 Hz): the phase returns to itself at the seam.
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = timeOf(i);
        const double hz = 880.0 + 30.0 * std::sin(kTau * 7.0 * t) + 18.0 * std::sin(kTau * 3.0 * t);
        const double amp = 0.8 + 0.2 * std::sin(kTau * 5.0 * t + 0.5);
        squeal[i] = amp * (std::sin(phase) + 0.35 * std::sin(2 * phase + 0.3) + 0.12 * std::sin(3 * phase + 1.1));
        phase += kTau * hz / kRateHz;
    }
    const double extraSeconds = 0.12;
    Buffer hiss = silence(kLoopSeconds + extraSeconds);
    Noise random(23);
    Biquad band(Biquad::Kind::Bandpass, 1800.0, 0.9);
    Biquad roughness(Biquad::Kind::Lowpass, 30.0, 0.7);
    for (size_t i = 0; i < hiss.size(); ++i) {
        const double grain = 0.6 + 4.0 * std::fabs(roughness.process(random.white()));
        hiss[i] = band.process(random.white()) * grain;
    }
    const Buffer hissLoop = crossfadeLoop(hiss, kLoopSeconds, extraSeconds);
    Buffer out(n);
    for (size_t i = 0; i < n; ++i) out[i] = 0.55 * squeal[i] + 1.1 * hissLoop[i];
    finish(out, {.peakDbfs = -4.0, .loop = true});
    return out;
}

}  // namespace synth
