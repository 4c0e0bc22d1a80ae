import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../bridge', () => ({ invoke: vi.fn() }));
const { invoke } = await import('../bridge');
const sound = await import('./sound');

class FakeAudio {
  static created: FakeAudio[] = [];
  currentTime = 5;
  preload = '';
  plays = 0;
  playResult: () => Promise<void> = () => Promise.resolve();
  constructor(public src: string) {
    FakeAudio.created.push(this);
  }
  play() {
    this.plays += 1;
    return this.playResult();
  }
  load() {}
}

describe('sounds', () => {
  beforeEach(() => {
    FakeAudio.created = [];
    vi.stubGlobal('Audio', FakeAudio);
    sound.resetSoundsForTests();
  });
  afterEach(() => vi.unstubAllGlobals());

  it('plays from /audio/ with one element per file, restarting it', () => {
    sound.playSound('click_001.ogg');
    sound.playSound('click_001.ogg');
    expect(FakeAudio.created).toHaveLength(1);
    expect(FakeAudio.created[0]).toMatchObject({ src: '/audio/click_001.ogg', currentTime: 0, plays: 2 });
  });

  it('plays nothing while the switch is off', () => {
    sound.setAudioFeedbackEnabled(false);
    sound.playSound('click_001.ogg');
    expect(FakeAudio.created).toHaveLength(0);
  });

  it('keeps refusals from the caller, logging only unexpected ones at debug level', async () => {
    const debug = vi.spyOn(console, 'debug').mockImplementation(() => {});
    sound.preloadSounds(['a.ogg', 'b.ogg']);
    FakeAudio.created[0]!.playResult = () => Promise.reject(Object.assign(new Error('x'), { name: 'NotAllowedError' }));
    FakeAudio.created[1]!.playResult = () => Promise.reject(new Error('decode'));
    sound.playSound('a.ogg');
    sound.playSound('b.ogg');
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(debug).toHaveBeenCalledTimes(1);
    expect(debug).toHaveBeenCalledWith('Audio play deferred or interrupted:', expect.any(Error));
  });

  it('preloads each file once', () => {
    sound.preloadSounds(['a.ogg', 'a.ogg', 'b.ogg']);
    sound.preloadSounds(['a.ogg']);
    expect(FakeAudio.created.map((audio) => [audio.src, audio.preload])).toEqual([
      ['/audio/a.ogg', 'auto'],
      ['/audio/b.ogg', 'auto'],
    ]);
  });

  it.each([
    ['"false"', 'false', false],
    ['"true"', 'true', true],
    ['no value', null, true],
    ['any other text', 'off', false],
  ])('reads the stored switch: %s', async (_, stored, on) => {
    vi.mocked(invoke).mockResolvedValue(stored);
    await sound.loadAudioFeedbackPreference();
    expect(invoke).toHaveBeenCalledWith('get_preference', { key: 'audio_feedback' });
    expect(sound.isAudioFeedbackEnabled()).toBe(on);
  });

  it('leaves the switch on when the read fails', async () => {
    vi.mocked(invoke).mockRejectedValue('Database not initialized');
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await sound.loadAudioFeedbackPreference();
    expect(sound.isAudioFeedbackEnabled()).toBe(true);
    expect(error).toHaveBeenCalledWith('Failed to load audio feedback preference:', 'Database not initialized');
  });
});
