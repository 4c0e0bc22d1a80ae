// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { classifyMusicSource, extractYouTubeId } from './youtubeIds';

const ID = 'jfKfPfyJRdk';

describe('extractYouTubeId', () => {
  it.each([
    [`  ${ID} `, ID],
    [`https://www.youtube.com/watch?v=${ID}&t=30s`, ID],
    [`https://m.youtube.com/watch?feature=share&v=${ID}`, ID],
    [`youtube.com/watch?v=${ID}`, ID],
    [`https://www.youtube.com/embed/${ID}?autoplay=1`, ID],
    [`https://www.youtube.com/v/${ID}`, ID],
    [`https://www.youtube.com/e/${ID}`, ID],
    [`https://www.youtube.com/live/${ID}`, ID],
    [`https://youtube.com/shorts/${ID}`, ID],
    [`https://www.youtube-nocookie.com/embed/${ID}`, ID],
    [`https://music.youtube.com/watch?v=${ID}&list=RD`, ID],
    [`https://youtu.be/${ID}?si=abc`, ID],
    ['https://www.youtube.com/watch?v=short', null],
    [`https://www.youtube.com/channel/${ID}`, null],
    [`https://example.com/watch?v=${ID}`, null],
    [`https://youtube.com.example.org/watch?v=${ID}`, null],
    [`javascript://youtube.com/watch?v=${ID}`, null],
    ['C:/music/a.mp3', null],
    ['', null],
  ])('%s', (source, expected) => {
    expect(extractYouTubeId(source)).toBe(expected);
  });
});

describe('classifyMusicSource', () => {
  it.each([
    ['   ', null],
    [ID, 'youtube'],
    [`https://youtu.be/${ID}`, 'youtube'],
    ['https://radio.example.com/stream.mp3', 'preset'],
    ['C:/music/a.mp3', 'local'],
    ['/home/user/Music/rain.ogg', 'local'],
  ])('%s', (source, expected) => {
    expect(classifyMusicSource(source)).toBe(expected);
  });
});
