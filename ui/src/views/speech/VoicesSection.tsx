import { useCallback, useEffect, useState } from 'react';
import { dialog, invoke } from '../../bridge';
import { Button } from '../../components/Button';
import type { ShowToast } from '../../services/toast';
import { groupVoices, pickedPath, REFERENCE_AUDIO_FILTER, VOICE_PREVIEW_TEXT } from './speechPageModel';
import type { VoiceProfile } from './speechTypes';

interface VoicesSectionProps {
  report: (error: unknown, context: string) => void;
  showToast: ShowToast;
}

const GENDERS = ['neutral', 'female', 'male'] as const;

function VoiceCard({
  voice,
  previewing,
  onPreview,
  onDelete,
}: {
  voice: VoiceProfile;
  previewing: boolean;
  onPreview: () => void;
  onDelete?: () => void;
}) {
  return (
    <li className="tts-voice-card" data-voice-id={voice.id}>
      <div className="tts-voice-head">
        <span className="tts-voice-name">{voice.name}</span>
        <span className="tts-voice-gender">{voice.gender}</span>
      </div>
      <p className="tts-voice-description">{voice.description}</p>
      <div className="tts-voice-tags">
        {voice.tags.map((tag) => (
          <span key={tag} className="tts-voice-tag">
            {tag}
          </span>
        ))}
      </div>
      <div className="tts-voice-actions">
        <Button variant="secondary" size="sm" className="tts-preview" loading={previewing} onClick={onPreview}>
          ▶ Preview
        </Button>
        {onDelete && (
          <Button variant="danger-ghost" size="sm" className="tts-voice-delete" aria-label={`Delete ${voice.name}`} onClick={onDelete}>
            🗑
          </Button>
        )}
      </div>
    </li>
  );
}

// The read-aloud voices: the presets and the user's cloned voices, each with a spoken preview;
// a new voice is cloned from a reference recording picked in the native file dialog.
export function VoicesSection({ report, showToast }: VoicesSectionProps) {
  const [voices, setVoices] = useState<VoiceProfile[]>([]);
  const [previewing, setPreviewing] = useState<string | null>(null);
  const [name, setName] = useState('');
  const [gender, setGender] = useState<string>('neutral');
  const [description, setDescription] = useState('');
  const [cloning, setCloning] = useState(false);

  const reload = useCallback(async () => {
    try {
      setVoices(await invoke<VoiceProfile[]>('speech_get_voice_profiles'));
    } catch (error) {
      report(error, 'Load voices');
    }
  }, [report]);

  useEffect(() => {
    void reload();
  }, [reload]);

  const preview = async (voice: VoiceProfile) => {
    setPreviewing(voice.id);
    try {
      await invoke('speech_speak_text', {
        text: VOICE_PREVIEW_TEXT,
        options: { voice_id: voice.id, source: 'voice_preview', language: 'en' },
      });
    } catch (error) {
      report(error, 'Preview voice');
    } finally {
      setPreviewing(null);
    }
  };

  const clone = async () => {
    const audioPath = pickedPath(
      await dialog.open({ title: 'Choose a reference recording', filters: [REFERENCE_AUDIO_FILTER], multiple: false }),
    );
    if (audioPath === null) return;
    setCloning(true);
    try {
      const created = await invoke<VoiceProfile>('speech_clone_voice_profile', {
        name: name.trim(),
        gender,
        description: description.trim(),
        audioPath,
      });
      showToast(`Voice "${created.name}" created`, 'success');
      setName('');
      setDescription('');
      await reload();
    } catch (error) {
      report(error, 'Clone voice');
    } finally {
      setCloning(false);
    }
  };

  const remove = async (voice: VoiceProfile) => {
    try {
      const removed = await invoke<boolean>('speech_delete_voice_profile', { voiceId: voice.id });
      if (!removed) showToast(`Voice "${voice.name}" was already gone`, 'info');
    } catch (error) {
      report(error, 'Delete voice');
    }
    await reload();
  };

  const { presets, custom } = groupVoices(voices);
  return (
    <section className="speech-section tts-voices-section" data-testid="speech-voices">
      <h3 className="speech-section-title">Preset voices</h3>
      <ul className="tts-voice-grid">
        {presets.map((voice) => (
          <VoiceCard key={voice.id} voice={voice} previewing={previewing === voice.id} onPreview={() => void preview(voice)} />
        ))}
      </ul>
      <h3 className="speech-section-title">Your voices</h3>
      {custom.length === 0 ? (
        <p className="tts-voices-empty">No cloned voices yet.</p>
      ) : (
        <ul className="tts-voice-grid">
          {custom.map((voice) => (
            <VoiceCard
              key={voice.id}
              voice={voice}
              previewing={previewing === voice.id}
              onPreview={() => void preview(voice)}
              onDelete={() => void remove(voice)}
            />
          ))}
        </ul>
      )}
      <div className="tts-clone-form">
        <input className="input tts-clone-name" placeholder="Voice name" aria-label="Voice name" value={name} onChange={(event) => setName(event.target.value)} />
        <select className="input tts-clone-gender" aria-label="Gender" value={gender} onChange={(event) => setGender(event.target.value)}>
          {GENDERS.map((value) => (
            <option key={value} value={value}>
              {value}
            </option>
          ))}
        </select>
        <input
          className="input tts-clone-description"
          placeholder="Description"
          aria-label="Description"
          value={description}
          onChange={(event) => setDescription(event.target.value)}
        />
        <Button size="sm" className="tts-clone" loading={cloning} disabled={name.trim() === ''} onClick={() => void clone()}>
          Clone from audio file…
        </Button>
      </div>
    </section>
  );
}
