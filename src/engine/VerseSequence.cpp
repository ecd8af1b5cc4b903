#include "engine/VerseSequence.h"

#include "core/VerseFiles.h"
#include "engine/Mp3Decoder.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace sarovend {

namespace {

std::string describe(const AudioFormat& format)
{
    return std::to_string(format.rate) + " Hz " + (format.channels == 1 ? "mono" : "stereo");
}

}  // namespace

std::unique_ptr<VerseSequence> VerseSequence::open(const std::vector<std::string>& paths, std::string* error)
{
    std::vector<VerseFile> files;
    files.reserve(paths.size());
    for (const std::string& path : paths) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
            if (error) {
                *error = "the verse file " + fileNameOf(path) + " is missing";
            }
            return nullptr;
        }
        std::string why;
        const std::unique_ptr<Mp3Decoder> file = Mp3Decoder::open(path, &why);
        if (!file) {
            if (error) {
                *error = "the verse file " + fileNameOf(path) + " cannot be played: " + why;
            }
            return nullptr;
        }
        files.push_back({path, file->lengthFrames(), file->format()});
    }
    return open(std::move(files), error);
}

std::unique_ptr<VerseSequence> VerseSequence::open(std::vector<VerseFile> files, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = why;
        }
        return std::unique_ptr<VerseSequence>();
    };
    if (files.empty()) {
        return fail("no verse files");
    }
    std::unique_ptr<VerseSequence> seq(new VerseSequence);
    seq->m_format = files.front().format;
    seq->m_starts.reserve(files.size());
    for (const VerseFile& file : files) {
        if (file.format.rate != seq->m_format.rate || file.format.channels != seq->m_format.channels) {
            return fail("the verse file " + fileNameOf(file.path) + " is " + describe(file.format) + ", unlike " +
                        fileNameOf(files.front().path) + " (" + describe(seq->m_format) + ")");
        }
        seq->m_starts.push_back(seq->m_lengthFrames);
        seq->m_lengthFrames += file.frames;
    }
    seq->m_files = std::move(files);
    std::string why;
    seq->m_current = Mp3Decoder::open(seq->m_files[0].path, &why, seq->m_files[0].frames);
    if (!seq->m_current) {
        return fail("the verse file " + fileNameOf(seq->m_files[0].path) + " cannot be played: " + why);
    }
    seq->prepareNext();
    return seq;
}

VerseSequence::~VerseSequence() = default;

std::int64_t VerseSequence::fileEnd(std::size_t file) const
{
    return file + 1 < m_starts.size() ? m_starts[file + 1] : m_lengthFrames;
}

bool VerseSequence::enter(std::size_t file, std::int64_t offset)
{
    if (file == m_currentFile && m_current) {
        return m_current->seekFrame(offset);
    }
    if (file == m_currentFile + 1 && m_next) {
        m_current = std::move(m_next);
    } else {
        m_next.reset();
        m_current = Mp3Decoder::open(m_files[file].path, nullptr, m_files[file].frames);
    }
    m_currentFile = file;
    // A file just opened stands at its first frame.
    return m_current && (offset == 0 || m_current->seekFrame(offset));
}

void VerseSequence::prepareNext()
{
    const std::size_t next = m_currentFile + 1;
    if (m_next || next >= m_files.size()) {
        return;
    }
    m_next = Mp3Decoder::open(m_files[next].path, nullptr, m_files[next].frames);
}

bool VerseSequence::seekFrame(std::int64_t frame)
{
    if (frame < 0 || frame > m_lengthFrames) {
        return false;
    }
    // The file holding the frame; the end of the sequence is the end of the last file.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), frame);
    std::size_t file = static_cast<std::size_t>(after - m_starts.begin()) - 1;
    if (frame == m_lengthFrames) {
        file = m_starts.size() - 1;
    }
    m_position = frame;
    m_broken = !enter(file, frame - m_starts[file]);
    if (!m_broken) {
        prepareNext();
    }
    return !m_broken;
}

std::size_t VerseSequence::read(std::int16_t* out, std::size_t maxFrames)
{
    const auto channels = static_cast<std::size_t>(m_format.channels);
    std::size_t filled = 0;
    while (!m_broken && filled < maxFrames && m_position < m_lengthFrames) {
        const std::int64_t left = fileEnd(m_currentFile) - m_position;
        if (left == 0) {
            // The join: the next file already stands at its first frame.
            m_broken = !enter(m_currentFile + 1, 0);
            if (!m_broken) {
                prepareNext();
            }
            continue;
        }
        const auto ask = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(maxFrames - filled)));
        const std::size_t got = m_current->read(out + filled * channels, ask);
        filled += got;
        m_position += static_cast<std::int64_t>(got);
        if (got < ask) {
            m_broken = true;  // this file's sound ran out early: the sequence's ends here
        }
    }
    return filled;
}

}  // namespace sarovend
