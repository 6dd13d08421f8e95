#pragma once

/// Result tokens, parameter and command names of the content service shared by its
/// commands; the other names are literals of the command that uses them.
namespace Dravnel::Core
{

inline constexpr const wchar_t* tcsResponseOk = L"SUCCESS_TRANSACTION";
inline constexpr const wchar_t* tcsResponseBusy = L"SERVER_BUSY";
inline constexpr const wchar_t* tcsResponseDenied = L"ACCESS_DENIED";
inline constexpr const wchar_t* tcsResponseInvalidData = L"ERROR_DATA";
inline constexpr const wchar_t* tcsParamCmd = L"command";
inline constexpr const wchar_t* tcsParamEMail = L"email";
inline constexpr const wchar_t* tcsParamKluch2 = L"k1uch2";
inline constexpr const wchar_t* tcsParamKluch1 = L"k1uch1";
inline constexpr const wchar_t* tcsParamDedozizir = L"dedozizir";
inline constexpr const wchar_t* tcsParamSession = L"session";
inline constexpr const wchar_t* tcsParamCompressed = L"isCompress";
inline constexpr const wchar_t* tcsParamUpdateInfo = L"updateInfo";
inline constexpr const wchar_t* tcsCMDLogin = L"login";
inline constexpr const wchar_t* tcsCMDLogout = L"logout";
inline constexpr const wchar_t* tcsCMDVersion = L"getVersion";
inline constexpr const wchar_t* tcsCMDConfirmDedozizir = L"isDedozizirReceived";

} // namespace Dravnel::Core
