#pragma once

// Audio sources as the device numbers them: the inputs 0 to 7 and the
// separate audio input.
namespace AudioSource {
constexpr int AudioInput = 8;
constexpr int None = -1;
} // namespace AudioSource
