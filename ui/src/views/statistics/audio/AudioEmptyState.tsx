// What the Audio tab shows before anything was dictated or read aloud.
export function AudioEmptyState() {
  return (
    <div className="stats-audio-empty empty-state">
      <span className="empty-state-icon" aria-hidden="true">
        🎙️
      </span>
      <h3>No Voice &amp; Speech Activity Yet</h3>
      <p>
        Use your configured global shortcut to speak and transcribe text in real-time across any application, or use Read
        Aloud to listen to text. Your speaking speed, time saved, output languages, and vocabulary heatmap will
        automatically appear here.
      </p>
      <ul className="stats-chips">
        <li className="stats-chip">100% Native Speech-to-Text</li>
        <li className="stats-chip">Real-time WPM Tracking</li>
        <li className="stats-chip">Layer 2 AI Refinement</li>
      </ul>
      <p className="stats-note">
        <strong>Quick Tip:</strong> Speak naturally—spoken punctuation macros (e.g. “comma”, “period”, “new line”) and
        custom dictionary replacements are expanded automatically.
      </p>
    </div>
  );
}
