#pragma once

// EQ RESET and EQ BYPASS of the main window, as model operations and frame lists: what each
// channel tab resets or switches (the linked partner and the second half of a stereo pair
// included) and which band frames its batch sends. The window asks, redraws and queues.

#include <cstdint>
#include <memory>
#include <vector>

class CAudioData;
class CFilter;
class CSendData;

/// Puts a band back to flat: peaking, not frequency-locked, Q 1.0, 0 dB, enabled, at freq Hz.
/// Clears the band's five change flags afterwards: the batch sends it, not the change scan.
void ResetEqBand(CFilter &band, int freq);

/// Resets every equaliser band of the tab's channels (crossover sections stay) and turns on
/// the EQ switch of the tab's own channel. On the effect tab curEffect 0 picks the echo,
/// anything else the reverb.
void ResetTabEq(CAudioData &model, int tab, int curEffect);

/// Switches the EQ of the tab's channel to the opposite of its current state, the linked
/// partner or stereo half along with it; returns the new state.
int BypassTabEq(CAudioData &model, int tab, int curEffect);

/// The eight batches of the two buttons.
enum class EEqBatch {
    InputReset,
    InputBypass,
    OutputReset,
    OutputBypass,
    EchoReset,
    EchoBypass,
    ReverbReset,
    ReverbBypass,
};

/// The tag every frame of a batch of `kind` carries.
std::int32_t EqBatchTag(EEqBatch kind);

/// A batch's frames in queue order, each already tagged; the caller numbers and queues them.
struct SEqBatch
{
    std::int32_t tag = 0;
    std::vector<std::unique_ptr<CSendData>> frames;
};

/// The band frames of a batch for tab, built from the model's current values. An input batch
/// for a tab other than 0..2, or an output batch for a tab other than 4..7, holds no frame.
SEqBatch BuildEqBatch(CAudioData &model, EEqBatch kind, int tab);
