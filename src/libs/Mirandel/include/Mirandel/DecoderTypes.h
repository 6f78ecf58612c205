#pragma once

// Camera control code, sent as the subtype of a type 2 request. The decoder
// pages send 100 to stop and 101 to 104 to start a move; which code is which
// direction is settled between the camera pad and the decoder.
enum _MSG_DECODER_CONTROL_TYPE {
    DECODER_CONTROL_STOP = 100,
    DECODER_CONTROL_MOVE_101 = 101,
    DECODER_CONTROL_MOVE_102 = 102,
    DECODER_CONTROL_MOVE_103 = 103,
    DECODER_CONTROL_MOVE_104 = 104,
};

// Window layout of the decoder's output (field windowstyle of Decoder): N
// stands for an N x N grid of channels; 0 leaves the layout as it is.
enum _DECODER_WINDOW_STYLE {
    DECODER_WINDOW_STYLE_KEEP = 0,
    DECODER_WINDOW_STYLE_1X1 = 1,
    DECODER_WINDOW_STYLE_2X2 = 2,
    DECODER_WINDOW_STYLE_3X3 = 3,
    DECODER_WINDOW_STYLE_4X4 = 4,
    DECODER_WINDOW_STYLE_5X5 = 5,
    DECODER_WINDOW_STYLE_6X6 = 6,
    DECODER_WINDOW_STYLE_7X7 = 7,
    DECODER_WINDOW_STYLE_8X8 = 8,
};
