// pack: one value a line in, its six bytes out, one after another on standard output or into
// the slots of a file; the reverse of dump, whose lines it reads too.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "real6/real6_layout.h"
#include "tools/calc_decimal.h"
#include "tools/calc_messages.h"
#include "tools/calc_words.h"
#include "tools/real6_calc_commands.h"
#include "tools/real6_calc_protocol.h"
#include "trigroups/real6/text.h"

namespace trigroups::calc {
namespace {

struct PackRequest {
    // --format=hex: a value is its 12 hexadecimal digits; otherwise a decimal or a hexfloat.
    bool hexValues = false;
    std::optional<std::string_view> into;
    std::uint64_t offset = 0;
    std::uint64_t stride = kValueBytes;
    std::string_view inputName = "-";
};

constexpr std::array kPackOptions{
    KnownOption{"--format", true},
    KnownOption{"--into", true},
    KnownOption{"--offset", true},
    KnownOption{"--stride", true},
};

Outcome<PackRequest> packRequest(const CommandRequest& command) {
    PackRequest request;
    request.inputName = command.operand.value_or("-");
    bool placed = false;
    for (const GivenOption& option : command.line.options) {
        if (option.name == "--format") {
            const Outcome<ValueFormat> format = formatOption(option.value);
            if (!format.ok()) {
                return Problem{format.problem()};
            }
            request.hexValues = format.value() == real6::writeHexBytes;
        } else if (option.name == "--into") {
            request.into = option.value;
        } else {
            const bool isStride = option.name == "--stride";
            const Outcome<std::uint64_t> count =
                countOption(option, isStride ? kValueBytes : 0, "a byte count");
            if (!count.ok()) {
                return Problem{count.problem()};
            }
            (isStride ? request.stride : request.offset) = count.value();
            placed = true;
        }
    }
    if (placed && !request.into) {
        return Problem{"--offset and --stride place the values in a file: give it with --into"};
    }
    return request;
}

// Where value `index` goes: at offset + index * stride; nothing beyond every file's end.
std::optional<std::uint64_t> slotOffset(const PackRequest& request, std::uint64_t index) {
    constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (index > (kMost - request.offset) / request.stride) {
        return std::nullopt;
    }
    return request.offset + index * request.stride;
}

// A line's value, and the offset it names when it is a line as dump writes it.
struct PackLine {
    std::optional<std::uint64_t> offset;
    Real6 value;
};

Outcome<Real6> valueOfWord(std::string_view word, bool hexValues) {
    if (word.front() == '#' || hexValues) {
        const bool marked = word.front() == '#';
        const std::optional<Real6> bytes = real6::parseHexBytes(word.substr(marked ? 1 : 0));
        if (!bytes) {
            return Problem{std::string(marked ? "expected # and " : "expected ") +
                           "12 hexadecimal digits: " + quoted(word)};
        }
        return *bytes;
    }
    const std::optional<Real6Result> nearest = real6::parse(word);
    if (!nearest) {
        return Problem{std::string(kNearestSyntax) + ": " + quoted(word)};
    }
    if (nearest->error != 0) {
        const bool negative = word.front() == '-';
        return Problem{quoted(word) + " lies beyond the " +
                       (negative ? "most negative" : "largest") + " value (error " +
                       std::to_string(nearest->error) + ")"};
    }
    return nearest->value;
}

// Whether the bytes are a text of the value: the same bytes, or both zero by their exponent
// byte, whatever their other bits.
bool bytesHoldValue(Real6 bytes, Real6 value) {
    const bool bothZero = real6::exponentOf(real6::loadBits(bytes)) == 0 &&
                          real6::exponentOf(real6::loadBits(value)) == 0;
    return bothZero || bytes.bytes == value.bytes;
}

// A line as dump writes it, "OFFSET BYTES VALUE [junk]": its value, written as the bytes that
// the line shows when they hold that value, so that a zero's other bits come back.
Outcome<PackLine> readDumpLine(std::span<const std::string_view> words, bool hexValues) {
    const std::optional<DecimalInRange> offset =
        parseDecimal(words[0], false, 0, std::numeric_limits<std::int64_t>::max());
    if (!offset || offset->where != DecimalInRange::Where::within) {
        return Problem{"expected the offset of a line as dump writes it: " + quoted(words[0])};
    }
    const std::optional<Real6> bytes = real6::parseHexBytes(words[1]);
    if (!bytes) {
        return Problem{"expected the 12 hexadecimal digits of a line as dump writes it: " +
                       quoted(words[1])};
    }
    const Outcome<Real6> value = valueOfWord(words[2], hexValues);
    if (!value.ok()) {
        return Problem{value.problem()};
    }
    const Real6 packed = bytesHoldValue(*bytes, value.value()) ? *bytes : value.value();
    return PackLine{static_cast<std::uint64_t>(offset->value), packed};
}

Outcome<PackLine> readPackLine(std::string_view line, bool hexValues) {
    const LineWords words = splitLine(line);
    if (words.count == 0) {
        return Problem{"an empty line, where a value was expected"};
    }
    if (words.count == 1) {
        const Outcome<Real6> value = valueOfWord(words.items[0], hexValues);
        if (!value.ok()) {
            return Problem{value.problem()};
        }
        return PackLine{std::nullopt, value.value()};
    }
    if (words.count == 3 || (words.count == 4 && words.items[3] == "junk")) {
        return readDumpLine(words.words(), hexValues);
    }
    return Problem{"expected a value, or a line as dump writes it (offset, bytes, value): " +
                   quoted(line)};
}

// FILE rewritten into a replacement beside it: its bytes copied up to each slot, the value in
// the slot's six bytes, and the rest after the last; renamed over FILE only by commit, and
// removed otherwise. Every failure is reported here.
class FileEditor {
  public:
    explicit FileEditor(std::string_view name) : name_(name) { open(); }
    ~FileEditor() {
        if (replacement_.fd >= 0) {
            discardReplacement(replacement_);
        }
        if (fd_ >= 0) {
            closeDescriptor(fd_);
        }
    }
    FileEditor(const FileEditor&) = delete;
    FileEditor& operator=(const FileEditor&) = delete;

    bool ready() const { return replacement_.fd >= 0; }
    std::uint64_t size() const { return size_; }

    // The slot at offset, which lies within the file and after every slot before it.
    bool place(std::uint64_t offset, Real6 value) {
        if (!copyUpTo(offset)) {
            return false;
        }
        std::array<char, kValueBytes> old{};
        if (!readSource(old.data(), old.size())) {
            return false;
        }
        for (const std::uint8_t byte : value.bytes) {
            copy_->put(static_cast<char>(byte));
        }
        return true;
    }

    bool commit() {
        if (!copyUpTo(std::numeric_limits<std::uint64_t>::max())) {
            return false;
        }
        if (!copy_->flush()) {
            report(shown() + ": write error: " + systemErrorText(copy_->error()));
            return false;
        }
        // Windows renames nothing over a file that is open.
        source_.reset();
        closeDescriptor(fd_);
        fd_ = -1;
        if (!commitReplacement(replacement_, std::string(name_))) {
            report(shown() + ": cannot be replaced: " + systemErrorText(errno));
            return false;
        }
        return true;
    }

  private:
    std::string shown() const { return escapedName(name_); }

    void open() {
        const std::string path(name_);
        if (isSymbolicLink(path)) {
            report(shown() +
                   ": a symbolic link; --into replaces the file it names, so give the file");
            return;
        }
        fd_ = openForReading(path);
        if (fd_ < 0) {
            report(shown() + ": " + systemErrorText(errno));
            return;
        }
        const std::optional<std::uint64_t> size = regularFileSize(fd_);
        if (!size) {
            report(shown() + ": not a regular file; --into replaces a file whole");
            return;
        }
        size_ = *size;
        if (!createReplacement(path, fd_, replacement_)) {
            report(shown() + ": cannot write its replacement beside it: " + systemErrorText(errno));
            return;
        }
        source_ = std::make_unique<ByteReader>(fd_);
        copy_ = std::make_unique<OutputStream>(replacement_.fd);
    }

    // The source's next count bytes, which its size says are there.
    bool readSource(char* bytes, std::size_t count) {
        const std::size_t got = source_->read(bytes, count);
        position_ += got;
        if (source_->error() != 0) {
            reportReadError(name_, source_->error());
            return false;
        }
        if (got < count) {
            report(shown() + ": changed size while it was read");
            return false;
        }
        return true;
    }

    // Copies the source up to offset, or to its end.
    bool copyUpTo(std::uint64_t offset) {
        constexpr std::size_t kChunk = std::size_t{1} << 15U;
        while (position_ < offset && copy_->error() == 0) {
            const auto wanted =
                static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, offset - position_));
            char* const at = copy_->reserve(wanted);
            const std::size_t got = source_->read(at, wanted);
            copy_->commit(at + got);
            position_ += got;
            if (source_->error() != 0) {
                reportReadError(name_, source_->error());
                return false;
            }
            if (got < wanted) {
                if (offset != std::numeric_limits<std::uint64_t>::max()) {
                    report(shown() + ": changed size while it was read");
                    return false;
                }
                break;
            }
        }
        if (copy_->error() != 0) {
            report(shown() + ": write error: " + systemErrorText(copy_->error()));
            return false;
        }
        return true;
    }

    std::string_view name_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
    Replacement replacement_;
    std::unique_ptr<ByteReader> source_;
    std::unique_ptr<OutputStream> copy_;
};

// The slot of value `index` (from 0) for a line read well: its offset, or why the line's value
// cannot go there. A line as dump writes it must name that offset, and a slot of FILE must lie
// wholly within it (editor's file, when there is one).
Outcome<std::uint64_t> slotOfLine(const PackRequest& request, const PackLine& line,
                                  std::uint64_t index, const FileEditor* editor) {
    const std::optional<std::uint64_t> slot = slotOffset(request, index);
    // Named only in a problem, so that a line read well costs no text.
    const auto value = [index] { return "value " + std::to_string(index + 1U); };
    if (line.offset && line.offset != slot) {
        return Problem{"offset " + std::to_string(*line.offset) + ", where " + value() +
                       " goes to " + (slot ? std::to_string(*slot) : std::string("no offset")) +
                       ": a line missing or repeated before it?"};
    }
    if (editor != nullptr &&
        (!slot || *slot > editor->size() || editor->size() - *slot < kValueBytes)) {
        return Problem{value() + " goes past the end of " + escapedName(*request.into) + " (" +
                       std::to_string(editor->size()) + " bytes)"};
    }
    return slot.value_or(0);
}

// Packs the lines of input up to the first that fails: into the editor's file when there is
// one, else to output.
int packLines(const PackRequest& request, int input, OutputStream& output, FileEditor* editor) {
    bool invalid = false;
    bool failed = false;
    std::uint64_t index = 0;
    const int status = forEachLine(
        input, request.inputName, output,
        [&](std::optional<std::string_view> text, std::uint64_t lineNumber) {
            const Outcome<PackLine> line =
                text ? readPackLine(*text, request.hexValues) : Problem{lineTooLongReason()};
            const Outcome<std::uint64_t> slot =
                line.ok() ? slotOfLine(request, line.value(), index, editor)
                          : Problem{line.problem()};
            if (!slot.ok()) {
                report(lineLocation(request.inputName, lineNumber) + ": " + slot.problem());
                invalid = true;
                return false;
            }
            ++index;
            if (editor != nullptr) {
                failed = !editor->place(slot.value(), line.value().value);
                return !failed;
            }
            for (const std::uint8_t byte : line.value().value.bytes) {
                output.put(static_cast<char>(byte));
            }
            return true;
        });
    if (status != kStatusSuccess || failed) {
        return kStatusFailure;
    }
    if (invalid) {
        return kStatusInvalid;
    }
    if (editor != nullptr && !editor->commit()) {
        return kStatusFailure;
    }
    return kStatusSuccess;
}

}  // namespace

int runPack(Arguments arguments, OutputStream& output) {
    const Outcome<CommandRequest> command = parseCommandArguments(arguments, kPackOptions, "INPUT");
    if (command.ok() && command.value().line.help) {
        writeHelp(output);
        return kStatusSuccess;
    }
    const Outcome<PackRequest> request =
        command.ok() ? packRequest(command.value()) : Problem{command.problem()};
    if (!request.ok()) {
        return usageError("pack", request.problem());
    }
    // Raw bytes would only garble a terminal.
    if (!request.value().into && isTerminal(kStandardOutput)) {
        report("pack: standard output is a terminal; send the bytes to a file or a pipe");
        return kStatusFailure;
    }
    std::unique_ptr<FileEditor> editor;
    if (request.value().into) {
        editor = std::make_unique<FileEditor>(*request.value().into);
        if (!editor->ready()) {
            return kStatusFailure;
        }
    }
    const InputFile input(request.value().inputName);
    if (!input.opened()) {
        return kStatusFailure;
    }
    return packLines(request.value(), input.fd(), output, editor.get());
}

}  // namespace trigroups::calc
