#include "store/StoreFile.h"

#include "store/DiskFile.h"
#include "store/EarlierStore.h"
#include "store/FileError.h"
#include "store/SaveLock.h"
#include "store/SaveSteps.h"
#include "store/SimpleXOR.h"
#include "store/StoreError.h"
#include "store/StoreLimits.h"
#include "store/TemporaryFile.h"
#include "store/WorkerPool.h"

#include <exception>
#include <future>
#include <new>
#include <string>
#include <string_view>

namespace trenvik {

namespace {

// How many lines go between two progress reports: often enough to look smooth, seldom enough
// to cost nothing.
constexpr std::size_t LinesPerReport = 1024;

[[noreturn]] void RefuseTable(const std::filesystem::path& path) {
    ThrowFileError(FileAction::Write, path, FileReason::TableTooLarge, StoreError::Kind::TooLarge);
}

// Hands the lines of the image to take, naming the file in an error of size: the user needs to
// know which file is at fault.
Unsealed UnsealLines(const std::filesystem::path& path, std::string& image, std::string_view password,
                     const LineSplitter::TakeLine& take, const LoadProgress& progress) {
    std::size_t count = 0;
    LineSplitter splitter([&](std::string_view line) {
        if (++count <= MaxLines) {
            take(line);
        }
    });
    const double imageSize = static_cast<double>(image.size());
    const auto feed = [&](std::string_view piece, std::size_t read) {
        splitter.feed(piece);
        return count <= MaxLines && (!progress || progress(static_cast<double>(read) / imageSize));
    };
    Unsealed unsealed = Unsealed::Stopped;
    try {
        unsealed = UnsealStore(image, password, feed);
    } catch (const StoreError& error) {
        if (error.kind() != StoreError::Kind::TooLarge) {
            throw;
        }
        ThrowFileError(FileAction::Read, path, error.what(), StoreError::Kind::TooLarge);
    }
    if (unsealed == Unsealed::Whole) {
        splitter.finish();
    }
    if (count > MaxLines) {
        ThrowFileError(FileAction::Read, path, FileReason::TooManyLines, StoreError::Kind::TooLarge);
    }
    return unsealed;
}

// Whether what was thrown says memory ran short.
bool OutOfMemory(const std::exception_ptr& thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (const StoreError& error) {
        return error.kind() == StoreError::Kind::Compression && std::string_view(error.what()) == "BZ_MEM_ERROR";
    } catch (...) {
        return false;
    }
}

// The file image of lines compressed on threads threads, refused when the store could not be
// read back.
PieceList SealedImageOn(unsigned threads, const std::filesystem::path& path, const LineSource& lines,
                        std::string_view password, const SaveProgress& progress) {
    if (lines.count > MaxLines) {
        RefuseTable(path);
    }
    Bzip2::Compressor compressor(threads);
    std::string line;
    std::size_t textSize = 0;
    for (std::size_t i = 0; i < lines.count; ++i) {
        line.clear();
        lines.appendLine(i, line);
        line += "\r\n";
        textSize += line.size();
        if (textSize > MaxTextBytes) {
            RefuseTable(path);
        }
        compressor.write(line);
        if (progress && i % LinesPerReport == 0) {
            progress(static_cast<double>(i) / static_cast<double>(lines.count));
        }
    }
    return SealCompressed(compressor.finish(), password);
}

// Each codec thread holds a compression state of 7.6 MB and its blocks: where memory runs short
// (ulimit -v), the image is made again on half as many threads, and on one last, whose failure is
// the save's.
PieceList SealedImage(const std::filesystem::path& path, const LineSource& lines, std::string_view password,
                      const SaveProgress& progress) {
    for (unsigned threads = CodecThreads();; threads /= 2) {
        try {
            return SealedImageOn(threads, path, lines, password, progress);
        } catch (...) {
            if (threads == 1 || !OutOfMemory(std::current_exception())) {
                throw;
            }
        }
    }
}

// Work that needs nothing from what comes after it, done on a worker of its own meanwhile when
// there are cores to spare, and at once on one core: the stamp of an image while a copy of the
// image read is deciphered and decompressed, or while the image written is written and synced.
template <typename Result> class Beside final {
public:
    template <typename Work> explicit Beside(const Work& work) {
        if (CodecThreads() > 1) {
            // Without a thread to be had, the pool runs the work here.
            m_running = m_worker.run(work);
            return;
        }
        m_done = work();
    }

    // Whether the work may still be going on, so that what it reads must be left alone.
    bool running() const { return m_running.valid(); }

    Result get() { return m_running.valid() ? m_running.get() : m_done; }

private:
    // Goes last, waiting for the work if it was never asked for.
    WorkerPool m_worker{1};
    std::future<Result> m_running;
    Result m_done{};
};

// Puts image, sealed under password, in the place of the store at path, unless the file there
// is no longer what expected describes (no expected takes whatever is there). The file it
// replaces is kept as the earlier store when password opens it, and else the earlier store
// goes with it. Waiting for the lock reports the sealing done.
SavedStore ReplaceStore(const std::filesystem::path& path, const PieceList& image, std::string_view password,
                        const std::optional<StoreStamp>& expected, const SaveProgress& progress) {
    const std::filesystem::path store = DiskFile::FollowLinks(path);
    const SaveLock lock(store, SaveLock::Patience, [&progress] {
        if (progress) {
            progress(1.0);
        }
    });
    SaveSteps::Passed();
    TemporaryFile::removeLeftovers(store);
    // Made first, as it is what refuses a store that cannot be replaced, saying so.
    TemporaryFile temporary(store);
    Beside<StoreStamp> written([&image] { return StampOfBytes(image); });
    const std::optional<std::string> old = DiskFile::Read(store, MaxImageBytes);
    if (expected) {
        const StoreStamp found = old ? StampOfBytes(*old) : StoreStamp{};
        if (found != *expected) {
            return {SaveResult::ChangedElsewhere, found};
        }
    }
    // The whole keystream of the store replaced, for its trailer, while the new one is written.
    Beside<bool> keepOld([&old, password] { return old && IsSealedUnder(*old, password); });
    temporary.write(image);
    SaveSteps::Passed();
    if (keepOld.get()) {
        EarlierStore::Keep(store, *old);
    } else if (old) {
        EarlierStore::Remove(store);
        SaveSteps::Passed();
    }
    temporary.replaceStore();
    SaveSteps::Passed();
    return {SaveResult::Saved, written.get()};
}

// Names the earlier store in error, when a damaged store at path has one.
void NoteEarlierStore(const std::filesystem::path& path, StoreError& error) {
    std::error_code failed;
    const std::filesystem::path store = std::filesystem::canonical(path, failed);
    if (failed || !std::filesystem::exists(EarlierStore::PathOf(store), failed)) {
        return;
    }
    const std::u8string utf8 = EarlierStore::PathOf(store).u8string();
    error.setEarlierStore(std::string(utf8.begin(), utf8.end()));
}

} // namespace

LoadedStore LoadStore(const std::filesystem::path& path, std::string_view password, const LineSplitter::TakeLine& take,
                      const LoadProgress& progress) {
    return NamingMemoryFailure(FileAction::Read, path, [&] {
        std::optional<std::string> image = DiskFile::Read(path, MaxImageBytes);
        if (!image) {
            return LoadedStore{LoadResult::NoFile, {}};
        }
        Beside<StoreStamp> stamp([&image] { return StampOfBytes(*image); });
        // Deciphered in place, or in a copy while the stamp reads the image.
        std::string copy;
        std::string& deciphered = stamp.running() ? (copy = *image) : *image;
        Unsealed unsealed = Unsealed::Stopped;
        try {
            unsealed = UnsealLines(path, deciphered, password, take, progress);
        } catch (StoreError& error) {
            if (error.kind() == StoreError::Kind::ShortFile || error.kind() == StoreError::Kind::Compression) {
                NoteEarlierStore(path, error);
            }
            throw;
        }
        switch (unsealed) {
        case Unsealed::WrongPassword:
            return LoadedStore{LoadResult::WrongPassword, {}};
        case Unsealed::Stopped:
            return LoadedStore{LoadResult::Stopped, {}};
        case Unsealed::Whole:
            break;
        }
        return LoadedStore{LoadResult::Loaded, stamp.get()};
    });
}

void WriteSealedCopy(const std::filesystem::path& path, const LineSource& lines, std::string_view password) {
    NamingMemoryFailure(FileAction::Write, path, [&] {
        const PieceList image = SealedImage(path, lines, password, {});
        TemporaryFile temporary(path);
        temporary.write(image);
        temporary.replaceStore();
    });
}

SavedStore SaveStore(const std::filesystem::path& path, const LineSource& lines, std::string_view password,
                     const std::optional<StoreStamp>& expected, const SaveProgress& progress,
                     const OverwriteQuestion& overwriteChanged) {
    if (lines.count == 0) {
        return {SaveResult::EmptyTable, expected.value_or(StoreStamp{})};
    }
    // Sealed before the lock is taken: it is the slow part and needs nothing from the file.
    const PieceList image =
        NamingMemoryFailure(FileAction::Write, path, [&] { return SealedImage(path, lines, password, progress); });
    std::optional<StoreStamp> seen = expected;
    for (;;) {
        const SavedStore saved = NamingMemoryFailure(
            FileAction::Write, path, [&] { return ReplaceStore(path, image, password, seen, progress); });
        if (saved.result != SaveResult::ChangedElsewhere || !overwriteChanged || !overwriteChanged()) {
            return saved;
        }
        seen = saved.stamp;
    }
}

SavedStore RestoreEarlierStore(const std::filesystem::path& path, std::string_view password, const StoreStamp& expected,
                               const StoreStamp& earlier) {
    return NamingMemoryFailure(FileAction::Write, path, [&] {
        const std::filesystem::path kept = EarlierStore::PathOf(DiskFile::FollowLinks(path));
        std::optional<std::string> image = DiskFile::Read(kept, MaxImageBytes);
        const StoreStamp found = image ? StampOfBytes(*image) : StoreStamp{};
        if (found != earlier) {
            return SavedStore{SaveResult::ChangedElsewhere, found};
        }
        PieceList pieces;
        pieces.push_back(std::move(*image));
        return ReplaceStore(path, pieces, password, expected, {});
    });
}

} // namespace trenvik
