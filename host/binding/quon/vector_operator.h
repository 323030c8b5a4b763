#pragma once

#include <atomic>

#include "quon/placeholder.h"
#include "quon/quonwrap.h"

namespace lumo::quon {

/// The host's sample vectors of one block, one for each signal inlet or outlet. It owns nothing.
struct audio_bundle {
    double** samples;
    long channel_count;
    long frame_count;
};

/// Marks a class as one that processes signals.
class vector_operator_base {};

/// The second base of a class that processes signals, a block at a time.
///
/// Whenever the host builds its signal chain, the class's message "dspsetup" is called with the sample rate
/// and the most frames of a block. If the host does so off the main thread, that call is deferred and blocks
/// may come before it.
template <placeholder = placeholder::none>
class vector_operator : public vector_operator_base {
public:
    virtual ~vector_operator() = default;

    /// [audio] Must write every output sample. Inputs and outputs never share memory.
    virtual void operator()(audio_bundle input, audio_bundle output) = 0;

    /// [any] In Hz: that of the latest "dsp64", or the host's at construction.
    double sample_rate() const { return sample_rate_; }
    /// [any] The most frames of a block, as the latest "dsp64" said; until then the host's block size.
    int vector_size() const { return vector_size_; }

    /// [any] Called by "dsp64".
    void set_signal_format(double rate, int most_frames) {
        sample_rate_ = rate;
        vector_size_ = most_frames;
    }

private:
    std::atomic<double> sample_rate_{velm::sys_getsr()};
    std::atomic<int> vector_size_{velm::sys_getblksize()};
};

template <class T>
struct performer {
    /// [audio] Adds nothing to the audio operator's work.
    static void perform(void* block, velm::object* /*chain*/, double** inputs, long input_count,
                        double** outputs, long output_count, long frames, long /*flags*/, void* /*user*/) {
        vector_operator<>& processor = static_cast<quonwrap<T>*>(block)->instance();
        processor({inputs, input_count, frames}, {outputs, output_count, frames});
    }
};

/// Calls "dspsetup": the public member of that name where there is one, since a later message can take its
/// place in the map.
template <class T>
void quon_dsp64_sel(T& instance, const atoms& format) {
    if constexpr (requires { instance.dspsetup(format, no_inlet); }) {
        instance.dspsetup(format, no_inlet);
    } else {
        instance.try_call("dspsetup", format);
    }
}

/// [any] The host method "dsp64".
template <class T>
void quon_dsp64(void* block, velm::object* chain, short* /*connections*/, double sample_rate,
                long max_vector_size, long /*flags*/) {
    T& instance = static_cast<quonwrap<T>*>(block)->instance();
    instance.set_signal_format(sample_rate, static_cast<int>(max_vector_size));
    quon_dsp64_sel(instance, {sample_rate, max_vector_size});

    const symbol name("dsp_add64");
    auto* add = velm::from_method<velm::dsp_add64_method>(velm::object_method_direct_getmethod(chain, name));
    if (add) add(velm::object_method_direct_getobject(chain, name), block, performer<T>::perform, 0, nullptr);
}

}  // namespace lumo::quon
