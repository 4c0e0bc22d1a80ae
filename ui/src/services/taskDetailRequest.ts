import { useEffect, useRef } from 'react';

// A task another window asked to see in detail ("tasks:open-detail"). The main frame receives the
// event and switches to the tasks page, which may not be mounted yet: the request waits here
// until the page takes it.

let pendingId: string | null = null;
const listeners = new Set<() => void>();

export function requestTaskDetail(id: string): void {
  pendingId = id;
  for (const listener of listeners) listener();
}

function takeTaskDetailRequest(): string | null {
  const id = pendingId;
  pendingId = null;
  return id;
}

// Calls `open` with each requested task id while the calling page is mounted, including one
// requested just before it mounted.
export function useTaskDetailRequests(open: (id: string) => void): void {
  const latest = useRef(open);
  latest.current = open;
  useEffect(() => {
    const take = () => {
      const id = takeTaskDetailRequest();
      if (id !== null) latest.current(id);
    };
    listeners.add(take);
    take();
    return () => {
      listeners.delete(take);
    };
  }, []);
}
