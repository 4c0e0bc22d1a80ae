import { useMemo, useRef } from 'react';
import type { Attachments } from './useAttachments';

// The attachments as the user handles them: every change the user makes (adding, moving,
// removing) is reported, unlike the files the editor fills in itself from the snippet or draft.
export function useUserAttachments(attachments: Attachments, onUserChange: () => void): Attachments {
  const latest = useRef({ attachments, onUserChange });
  latest.current = { attachments, onUserChange };
  const operations = useMemo(() => {
    const changing =
      <Args extends unknown[], R>(pick: (current: Attachments) => (...args: Args) => R) =>
      (...args: Args): R => {
        latest.current.onUserChange();
        return pick(latest.current.attachments)(...args);
      };
    return {
      addDropped: changing((current) => current.addDropped),
      chooseFiles: changing((current) => current.chooseFiles),
      move: changing((current) => current.move),
      remove: changing((current) => current.remove),
    };
  }, []);
  return { ...attachments, ...operations };
}
