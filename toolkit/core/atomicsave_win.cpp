// SPDX-License-Identifier: MIT
// The Windows half of the save: see atomicsave.h. The copy is written to a new hidden-named
// file in the target's folder (CREATE_NEW), flushed (FlushFileBuffers) and closed, both checked,
// and only then named: without replacing (MoveFileExW without MOVEFILE_REPLACE_EXISTING, which
// fails on a taken name) or replacing (ReplaceFileW, which keeps the replaced file's ACL,
// attributes and creation time). Names are wide and at any length (widepath_win.h); error
// numbers are system error codes.
#include "toolkit/core/atomicsave.h"

#include "toolkit/core/consolecleanup_win.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/filekind.h"
#include "toolkit/core/filestatus_win.h"
#include "toolkit/core/nativename.h"
#include "toolkit/core/systemmessage.h"
#include "toolkit/core/widepath_win.h"

// Qt
#include <QRandomGenerator>
// C++
#include <algorithm>
#include <optional>
#include <string>
// Windows
#include <windows.h>

namespace {

constexpr qint64 WritePiece = qint64(8) << 20;
constexpr int TemporaryNameTries = 100;

using TKind = TFileFault::TKind;

[[noreturn]] void fail(TKind kind, const QString &path, DWORD error)
{
    throw TFileWriteError(TFileFault{kind, path, systemMessage(int(error))});
}

// Makes the call unless the test fails it; false with the error set on failure, as the call
// does.
template <typename Call> bool made(TSaveCall call, Call &&makeIt)
{
    const TSaveTestHooks &hooks = saveTestHooks();
    if (const int error = hooks.call ? hooks.call(call) : 0) {
        SetLastError(DWORD(error));
        return false;
    }
    const bool done = makeIt();
    const DWORD error = GetLastError();
    if (hooks.made)
        hooks.made(call);
    SetLastError(error);
    return done;
}

// An open handle, closed when it goes unless closed with its result checked.
class THandle
{
public:
    explicit THandle(HANDLE handle = INVALID_HANDLE_VALUE) : FHandle(handle) {}
    THandle(const THandle &) = delete;
    THandle &operator=(const THandle &) = delete;
    ~THandle()
    {
        if (isOpen())
            CloseHandle(FHandle);
    }

    HANDLE get() const { return FHandle; }
    void reset(HANDLE handle = INVALID_HANDLE_VALUE)
    {
        if (isOpen())
            CloseHandle(FHandle);
        FHandle = handle;
    }
    bool isOpen() const { return FHandle != INVALID_HANDLE_VALUE && FHandle != nullptr; }
    bool closeChecked()
    {
        const HANDLE handle = FHandle;
        FHandle = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != 0;
    }

private:
    HANDLE FHandle;
};

// What stands at a name: the entry itself (a reparse point not followed), or what the system
// reaches when it opens the name (reparse points followed).
enum class TFollow
{
    Entry,
    Target,
};

std::optional<TFileStatus> statusAt(const std::wstring &name, TFollow follow, DWORD &error)
{
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
    if (follow == TFollow::Entry)
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    const THandle handle(CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, flags, nullptr));
    error = NO_ERROR;
    if (!handle.isOpen()) {
        error = GetLastError();
        return std::nullopt;
    }
    TFileStatus status;
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(handle.get()) == FILE_TYPE_DISK &&
        GetFileInformationByHandle(handle.get(), &information) != 0) {
        status = fileStatusOf(information);
        if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
            follow == TFollow::Entry)
            status.kind = TFileKind::SymbolicLink;
        if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
            status.permissions = 0444;
    } else if (fileStatusOfHandle(handle.get(), status) != 0) {
        status.kind = TFileKind::Other;
    }
    return status;
}

bool isAbsent(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// What stands at the target's name, not following a reparse point; nothing when it is free.
std::optional<TFileStatus> entryAt(const std::wstring &target, const QString &path)
{
    DWORD error = NO_ERROR;
    std::optional<TFileStatus> entry = statusAt(target, TFollow::Entry, error);
    if (!entry && !isAbsent(error))
        fail(TKind::CannotCreate, path, error);
    return entry;
}

// The target's folder (with its last separator) and its name there.
struct TTarget
{
    std::wstring folder;
    std::wstring name;

    std::wstring path() const { return folder + name; }
};

TTarget targetOf(const std::wstring &full, const QString &path)
{
    const std::size_t separator = full.find_last_of(L'\\');
    TTarget target;
    target.folder = full.substr(0, separator + 1);
    target.name = full.substr(separator + 1);
    if (target.name.empty() || target.name == L"." || target.name == L"..")
        fail(TKind::CannotCreate, path, ERROR_DIRECTORY);
    return target;
}

// A symbolic link at the path is replaced as the file it leads to, as far as the system itself
// follows it when it opens the name (its evaluation policy decides which links it follows), so
// that the link stays: the same rule as on POSIX, where the kernel's rule for shared folders
// decides. A link that leads nowhere is refused: writing there would create a file wherever the
// link's maker chose.
void followLinks(TTarget &target, const QString &path)
{
    DWORD error = NO_ERROR;
    const std::optional<TFileStatus> entry = statusAt(target.path(), TFollow::Entry, error);
    if (!entry || entry->kind != TFileKind::SymbolicLink)
        return;
    const THandle handle(CreateFileW(target.path().c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.isOpen()) {
        if (isAbsent(GetLastError()))
            throw TFileWriteError(TFileFault{TKind::ReplaceDanglingLink, path});
        fail(TKind::CannotReplace, path, GetLastError());
    }
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(handle.get(), final.data(),
                                                       DWORD(final.size()), VOLUME_NAME_DOS);
        if (length == 0)
            fail(TKind::CannotReplace, path, GetLastError());
        if (length < final.size()) {
            final.resize(length);
            break;
        }
        final.resize(length + 1);
    }
    target = targetOf(final, path);
}

bool isLoadedFile(const std::optional<TFileStatus> &entry, const TSaveOptions &options)
{
    return options.loadedFile && entry && entry->kind == TFileKind::Regular &&
           entry->identity == *options.loadedFile;
}

[[noreturn]] void throwChanged(const QString &path)
{
    throw TFileChangedError(TFileFault{TKind::ChangedWhileRepaired, path});
}

enum class TCheck
{
    BeforeWriting,
    BeforeNaming,
};

// Refuses what the mode does not let the copy replace.
void checkReplaceable(const TTarget &target, const std::optional<TFileStatus> &existing,
                      const TSaveOptions &options, const QString &path, TCheck when)
{
    if (options.mode == TReplaceMode::ReplaceLoadedFile) {
        // The entry that is replaced, and what the path leads to now, links followed by the
        // system: a link at the path pointed elsewhere since must not be missed either.
        DWORD error = NO_ERROR;
        if (!isLoadedFile(existing, options) ||
            !isLoadedFile(statusAt(systemPath(path), TFollow::Target, error), options))
            throwChanged(path);
    }
    if (!existing)
        return;
    if (options.mode == TReplaceMode::KeepExisting)
        throw TFileExistsError(TFileFault{TKind::AlreadyExists, path});
    if (existing->kind != TFileKind::Regular)
        throw TFileWriteError(
            TFileFault{TKind::ReplaceNotRegular, path, fileKindText(existing->kind)});
    // A read-only file is not replaced, though its folder would allow it.
    if ((existing->permissions & 0222) == 0)
        fail(TKind::CannotReplace, path, ERROR_ACCESS_DENIED);
    if (when == TCheck::BeforeWriting)
        return;
    // Whether the caller may write it, which its ACL decides, is seen only by opening it so;
    // not before the copy is written, while the savegame's own reader may hold the file and
    // refuse writers.
    const THandle writable(CreateFileW(target.path().c_str(), FILE_WRITE_DATA,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!writable.isOpen())
        fail(TKind::CannotReplace, path, GetLastError());
}

std::wstring temporaryName(const TTarget &target)
{
    static const wchar_t letters[] =
        L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::wstring name = L"." + target.name.substr(0, 200) + L".";
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(std::size(letters) - 1))];
    return target.folder + name;
}

// The copy while it is written: a new file with a temporary name in the target's folder,
// removed with this object unless it took its final name, and by Ctrl-C or the console's close
// meanwhile.
class TTemporary
{
public:
    TTemporary(const TTarget &target, const QString &path, quint32 mode);
    TTemporary(const TTemporary &) = delete;
    TTemporary &operator=(const TTemporary &) = delete;
    ~TTemporary() { remove(); }

    HANDLE handle() const { return FFile.get(); }
    const std::wstring &name() const { return FName; }

    // Closes the copy before it takes its name, with the result checked.
    void closeChecked(const QString &path);
    // The name was taken over by the copy: nothing to remove any more.
    void release();

private:
    void remove();

    THandle FFile;
    std::wstring FName;
    std::optional<TRemoveOnConsoleEvent> FRemoveOnEvent;
};

TTemporary::TTemporary(const TTarget &target, const QString &path, quint32 mode)
{
    // A copy of a savegame that nobody may write is made so too, as on POSIX.
    const DWORD attributes = (mode & 0222) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
    for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
        const std::wstring name = temporaryName(target);
        // Registered before the name exists, so that no Ctrl-C falls between the two.
        FRemoveOnEvent.emplace(name);
        HANDLE handle = INVALID_HANDLE_VALUE;
        if (made(TSaveCall::OpenNamed, [&] {
                // Shared for deletion only, so that a Ctrl-C while it is written can remove it.
                handle = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                     CREATE_NEW, attributes, nullptr);
                return handle != INVALID_HANDLE_VALUE;
            })) {
            FFile.reset(handle);
            FName = name;
            return;
        }
        const DWORD error = GetLastError();
        FRemoveOnEvent.reset();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            fail(TKind::CannotCreate, path, error);
    }
    fail(TKind::CannotCreate, path, ERROR_FILE_EXISTS);
}

void TTemporary::closeChecked(const QString &path)
{
    if (!made(TSaveCall::Close, [&] { return FFile.closeChecked(); }))
        fail(TKind::CannotWrite, path, GetLastError());
}

void TTemporary::remove()
{
    if (!FName.empty()) {
        FFile.reset();
        // A read-only copy is deleted only without its attribute.
        SetFileAttributesW(FName.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(FName.c_str());
    }
    release();
}

void TTemporary::release()
{
    FRemoveOnEvent.reset();
    FName.clear();
}

void writeAll(HANDLE file, const char *data, qint64 size, const QString &path)
{
    while (size > 0) {
        DWORD written = 0;
        if (!made(TSaveCall::Write, [&] {
                return WriteFile(file, data, DWORD(std::min(size, WritePiece)), &written,
                                 nullptr) != 0;
            }))
            fail(TKind::CannotWrite, path, GetLastError());
        if (written == 0)
            fail(TKind::CannotWrite, path, ERROR_DISK_FULL);
        data += written;
        size -= written;
    }
}

bool isTaken(DWORD error)
{
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

// The copy takes the free name; MOVEFILE_WRITE_THROUGH returns only once the rename is on disk.
void nameKeepingExisting(const TTarget &target, TTemporary &temporary, const QString &path)
{
    TConsoleEventsHeld held;
    if (made(TSaveCall::RenameNoReplace, [&] {
            return MoveFileExW(temporary.name().c_str(), target.path().c_str(),
                               MOVEFILE_WRITE_THROUGH) != 0;
        })) {
        temporary.release();
        return;
    }
    const DWORD error = GetLastError();
    if (isTaken(error))
        throw TFileExistsError(TFileFault{TKind::AlreadyExists, path});
    fail(TKind::CannotWrite, path, error);
}

// Replaces the file at the target with the copy; in place, only when what comes out is the
// loaded file. Returns what was not kept of the replaced file.
QStringList replaceExisting(const TTarget &target, TTemporary &temporary,
                            const TSaveOptions &options, const QString &path)
{
    const std::wstring final = target.path();
    const bool inPlace = options.mode == TReplaceMode::ReplaceLoadedFile;
    // In place the replaced file is kept aside under a name of its own until it is known to
    // be the loaded one: another program may have put another file at the name after the last
    // look, which then comes back.
    const std::wstring aside = inPlace ? temporaryName(target) : std::wstring();
    std::optional<TRemoveOnConsoleEvent> asideRemoved;
    TConsoleEventsHeld held;
    if (made(TSaveCall::Rename, [&] {
            return ReplaceFileW(final.c_str(), temporary.name().c_str(),
                                inPlace ? aside.c_str() : nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                nullptr, nullptr) != 0;
        })) {
        temporary.release();
        if (inPlace) {
            DWORD error = NO_ERROR;
            if (!isLoadedFile(statusAt(aside, TFollow::Entry, error), options)) {
                // The copy goes, the file that was there comes back.
                MoveFileExW(final.c_str(), temporary.name().c_str(), MOVEFILE_WRITE_THROUGH);
                MoveFileExW(aside.c_str(), final.c_str(), MOVEFILE_WRITE_THROUGH);
                DeleteFileW(temporary.name().c_str());
                throwChanged(path);
            }
            DeleteFileW(aside.c_str());
        }
        return {};
    }
    DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 && inPlace) {
        // The replaced file was moved aside but the copy did not take its name: it goes back.
        MoveFileExW(aside.c_str(), final.c_str(), MOVEFILE_WRITE_THROUGH);
        fail(TKind::CannotWrite, path, error);
    }
    // A file system without ReplaceFileW's merge (some network shares): a plain replacing
    // rename, which keeps neither the ACL nor the attributes of the file it replaces.
    if (!inPlace && (error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
                     error == ERROR_INVALID_PARAMETER)) {
        if (MoveFileExW(temporary.name().c_str(), final.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
            temporary.release();
            return {QStringLiteral("ACL"), QStringLiteral("attributes")};
        }
        error = GetLastError();
    }
    fail(TKind::CannotWrite, path, error);
}

QStringList nameReplacingExisting(const TTarget &target, TTemporary &temporary,
                                  const TSaveOptions &options, const QString &path)
{
    // Looked at again right before the naming, since another program may have put something
    // else there while the copy was written.
    const std::optional<TFileStatus> existing = entryAt(target.path(), path);
    checkReplaceable(target, existing, options, path, TCheck::BeforeNaming);
    if (existing)
        return replaceExisting(target, temporary, options, path);
    // The name is free: the copy takes it without replacing, and a file that appeared in
    // between is replaced in turn, as it would have been a moment before.
    TConsoleEventsHeld held;
    if (made(TSaveCall::RenameNoReplace, [&] {
            return MoveFileExW(temporary.name().c_str(), target.path().c_str(),
                               MOVEFILE_WRITE_THROUGH) != 0;
        })) {
        temporary.release();
        return {};
    }
    const DWORD error = GetLastError();
    if (!isTaken(error))
        fail(TKind::CannotWrite, path, error);
    const std::optional<TFileStatus> appeared = entryAt(target.path(), path);
    checkReplaceable(target, appeared, options, path, TCheck::BeforeNaming);
    return replaceExisting(target, temporary, options, path);
}

} // namespace

TSaveReport saveFileAtomically(const QString &path, const TCopyProducer &produce,
                               const TSaveOptions &options)
{
    TTarget target = targetOf(systemPath(path), path);
    if (options.mode != TReplaceMode::KeepExisting)
        followLinks(target, path);
    // What the name would refuse is refused before any byte is written.
    checkReplaceable(target, entryAt(target.path(), path), options, path, TCheck::BeforeWriting);

    TTemporary temporary(target, path, options.newFileMode);
    produce([&](const char *data, qint64 size) { writeAll(temporary.handle(), data, size, path); });
    if (!made(TSaveCall::Flush, [&] { return FlushFileBuffers(temporary.handle()) != 0; }))
        fail(TKind::CannotWrite, path, GetLastError());
    temporary.closeChecked(path);

    if (saveTestHooks().beforeNaming)
        saveTestHooks().beforeNaming();
    TSaveReport report;
    if (options.mode == TReplaceMode::KeepExisting)
        nameKeepingExisting(target, temporary, path);
    else
        report.notKept = nameReplacingExisting(target, temporary, options, path);
    return report;
}
