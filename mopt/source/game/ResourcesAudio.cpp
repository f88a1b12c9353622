// The audio half of the resource registry: the output and input, and the clips by name.
#include <game/Resources.h>
#include <audio/AudioReader.h>
#include <io/FileFormat.h>
#include <io/FileInputStream.h>
#include <lang/Array.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>

namespace game
{

namespace
{

/** Decodes the whole file now into an in-memory clip. */
audio::AudioClip* decodeClip(audio::AudioOutput* output, const lang::String& fullPath, const lang::String& file)
{
	// Both helpers live only for this call: the clip is built from the decoded bytes, not from the
	// stream.
	lang::Ptr<io::FileInputStream> stream = new io::FileInputStream(fullPath);
	lang::Ptr<audio::AudioReader> reader = new audio::AudioReader(stream, io::guessFileFormat(file));

	// A header may claim more data than the file holds: never ask for more than is left.
	int size = reader->dataSize();
	const int left = stream->available();
	// A header claiming 1000 bytes with 600 left in the stream leads to a request for 600.
	if (size > left)
		size = left;
	lang::Array<unsigned char> data;
	if (size > 0)
	{
		data.resize(size, 0);
		// The result replaces the requested size, so the clip's length is what readData reports.
		size = reader->readData(data.begin(), 0, size);
	}
	else
	{
		// A zero or negative size still yields a clip, with no data but with the reader's format.
		size = 0;
	}
	const audio::AudioConfiguration config(reader->channels(), reader->bitsPerSample(), reader->sampleRate());
	return new audio::AudioClip(output, size > 0 ? data.begin() : nullptr, size, config);
}

} // namespace

// Gate for the calls that cannot work without an output; whenMissing becomes the exception's text.
// The calls that tolerate a missing output test m_audioOutput themselves.
audio::AudioOutput* Resources::output(const char* whenMissing) const
{
	if (m_audioOutput == nullptr)
		lang::throwError(lang::Exception(lang::Format(whenMissing)));
	return m_audioOutput;
}

audio::AudioOutput* Resources::createAudioOutput(const audio::AudioConfiguration& configuration)
{
	// The old output is let go before the new one is built, so this registry never holds both. If
	// the constructor throws, no output remains set.
	m_audioOutput = nullptr;
	m_audioOutput = new audio::AudioOutput(configuration);
	return m_audioOutput;
}

audio::AudioInput* Resources::createAudioInput(const audio::AudioConfiguration& configuration)
{
	// Same order as for the output: let go of the old input first.
	m_audioInput = nullptr;
	m_audioInput = new audio::AudioInput(configuration);
	return m_audioInput;
}

bool Resources::startAudioOutput()
{
	return output("Trying to start audio output but no audio output has been created")->startOutput();
}

bool Resources::startAudioInput()
{
	if (m_audioInput == nullptr)
		lang::throwError(
			lang::Exception(lang::Format("Trying to start audio input but no audio input has been created")));
	return m_audioInput->startInput();
}

void Resources::stopAudioOutput()
{
	// Stopping without an output does nothing, whereas starting without one throws.
	if (m_audioOutput != nullptr)
		m_audioOutput->stopOutput();
}

void Resources::stopAudioInput()
{
	if (m_audioInput != nullptr)
		m_audioInput->stopInput();
}

void Resources::setMasterVolume(float volume)
{
	// A volume set before an output exists is dropped, not kept for later.
	if (m_audioOutput != nullptr)
		m_audioOutput->setMasterVolume(volume);
}

float Resources::getMasterVolume() const { return m_audioOutput != nullptr ? m_audioOutput->getMasterVolume() : 0.f; }

audio::AudioClip* Resources::createAudio(const lang::String& file, const lang::String& name, bool stream)
{
	// Checked before the file is touched, so a missing output is reported first.
	audio::AudioOutput* out = output("Trying to create audio but no audio output has been created");
	const lang::String fullPath = fullPathOf(file);

	lang::Ptr<audio::AudioClip> clip;
	// MP3 files take the path-based clip even when stream is false; other formats are decoded
	// whole unless streaming is asked for.
	if (stream || io::guessFileFormat(file) == io::FILEFORMAT_MP3)
		clip = new audio::AudioClip(out, fullPath);
	else
		clip = decodeClip(out, fullPath, file);

	// The new clip already exists here, so a failed load leaves the old one registered and
	// playing. The old clip is stopped before its entry is overwritten, since afterwards the name
	// no longer reaches it.
	audio::AudioClip* old = m_audioClips.get(name);
	if (old != nullptr)
		out->stopClip(old);
	m_audioClips[name] = clip;
	return clip;
}

audio::AudioClip* Resources::getAudio(const lang::String& name) const { return m_audioClips.get(name); }

int Resources::playAudio(const lang::String& name, float volume, bool loop, int track)
{
	audio::AudioOutput* out = output("Trying to play audio clip but no audio output has been created");
	audio::AudioClip* clip = m_audioClips.get(name);
	// An unknown name gives -1 instead of an exception.
	if (clip == nullptr)
		return -1;
	return out->playClip(clip, volume, loop, track);
}

void Resources::stopAudio(const lang::String& name)
{
	audio::AudioOutput* out = output("Trying to stop audio clip but no audio output has been created");
	audio::AudioClip* clip = m_audioClips.get(name);
	if (clip != nullptr)
		out->stopClip(clip);
}

void Resources::stopAllAudio()
{
	output("Trying to stop all audio clips but no audio output has been created")->stopClips();
}

bool Resources::isAudioPlaying(const lang::String& name) const
{
	// A query does not throw: a missing output or an unknown name counts as not playing.
	audio::AudioClip* clip = m_audioClips.get(name);
	return m_audioOutput != nullptr && clip != nullptr && m_audioOutput->isClipPlaying(clip);
}

bool Resources::isAudioPlaying(int id) const { return m_audioOutput != nullptr && m_audioOutput->isClipPlaying(id); }

} // game
