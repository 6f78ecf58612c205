#pragma once

#include <QtGlobal>

// Message classes and operations of the decoder protocol, shared by the
// library's operations and the decoder emulator that answers them.
namespace DecoderMessageTypes {

constexpr quint8 Login = 1;
constexpr quint8 Command = 2;
constexpr quint8 Read = 3;
constexpr quint8 Write = 4;
constexpr quint8 Heartbeat = 253;

// Subtypes of Command.
constexpr quint8 CommandReboot = 1;
constexpr quint8 CommandFactory = 2;
constexpr quint8 CommandViewMode = 5;
constexpr quint8 CommandCameraFirst = 100;
constexpr quint8 CommandCameraLast = 104;

// Subtypes of Read and Write.
constexpr quint8 Network = 1;
constexpr quint8 OnvifSearch = 2;
constexpr quint8 VideoSources = 3;
constexpr quint8 DecoderConfig = 4;
constexpr quint8 CloseChannel = 6;
constexpr quint8 Version = 7;

// The decoder's login answers.
constexpr quint8 Success = 1;
constexpr quint8 UnknownUser = 31;
constexpr quint8 WrongPassword = 32;

// The length of a view-mode body: three raw bytes.
constexpr int ViewModeBodySize = 3;

} // namespace DecoderMessageTypes
