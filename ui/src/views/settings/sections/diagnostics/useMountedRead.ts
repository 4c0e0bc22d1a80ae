import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke } from '../../../../bridge';

// Reads a command's answer when the section appears and on `reread`. A failed read leaves the
// value empty (null) and goes to the console; answers arriving after the section has gone, or
// overtaken by a newer read, are dropped.
export function useMountedRead<T>(command: string): {
  value: T | null;
  setValue: (value: T | null) => void;
  reread: () => void;
} {
  const [value, setValue] = useState<T | null>(null);
  const latest = useRef(0);

  const reread = useCallback(() => {
    const ticket = ++latest.current;
    invoke<T>(command).then(
      (answer) => {
        if (ticket === latest.current) setValue(answer ?? null);
      },
      (error: unknown) => {
        console.error(`Failed to read ${command}:`, error);
        if (ticket === latest.current) setValue(null);
      },
    );
  }, [command]);

  useEffect(() => {
    reread();
    return () => {
      latest.current += 1;
    };
  }, [reread]);

  return { value, setValue, reread };
}
