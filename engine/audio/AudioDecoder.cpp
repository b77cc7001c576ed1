/*
 * Holds the shared 8 kHz mono 16-bit PCM format, the common decode step and a factory picking
 * G.726 or ADPCM by codec number; each subclass keeps its voice-engine state inline, resets it on
 * Reset and releases it when destroyed.
 */
#include "AudioDecoder.h"

#include "VoiceEngine.h"

#include <new>
#include <string.h>

CADEC::CADEC() {
    memset(&format_, 0, sizeof(format_));
    format_.wFormatTag = WAVE_FORMAT_PCM;
    format_.nChannels = 1;
    format_.nSamplesPerSec = 8000;
    // 16,000 bytes a second is 8,000 samples times 2 bytes per block.
    format_.nAvgBytesPerSec = 16000;
    format_.nBlockAlign = 2;
    format_.wBitsPerSample = 16;
    format_.cbSize = 0;
}

int CADEC::Decode(const uint8_t* input, int16_t* output, int capacity, int16_t* samples) {
    // The engine's count is not trusted: decode into room for the largest
    // frame, then copy only what the caller can hold.
    int16_t scratch[kVoiceMaxFrameSamples];
    int16_t n = 0;
    if (!input || !output || !samples) return 0;
    if (VOICE_DecodeFrame(CodecState(), input, scratch, &n) != kVoiceOk) return 0;
    // A failed size check leaves output and *samples untouched.
    if (n < 0 || n > kVoiceMaxFrameSamples || n > capacity) return 0;
    memcpy(output, scratch, size_t(n) * sizeof(int16_t));
    *samples = n;
    return 1;
}

CADECAdpcm::CADECAdpcm() { memset(state_, 0, sizeof(state_)); }
CADECAdpcm::~CADECAdpcm() { VOICE_DecRelease(state_); }
int CADECAdpcm::Reset() { return VOICE_DecReset(state_, kVoiceModeAdpcm) == kVoiceOk ? 1 : 0; }

CADECG726::CADECG726() { memset(state_, 0, sizeof(state_)); }
CADECG726::~CADECG726() { VOICE_DecRelease(state_); }
int CADECG726::Reset() { return VOICE_DecReset(state_, kVoiceModeG726) == kVoiceOk ? 1 : 0; }

CADEC* CreateAudioDecoder(int codecNumber) {
    // Any other number, including 0, falls back to ADPCM.
    if (codecNumber == 2) return new (std::nothrow) CADECG726;
    return new (std::nothrow) CADECAdpcm;
}
