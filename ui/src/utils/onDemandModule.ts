import { useEffect, useState } from 'react';

// A module fetched the first time it is needed, then held. A component renders it from state
// rather than behind a suspense boundary, whose reveal the renderer may hold back for a moment
// after the loading placeholder; once loaded, it renders at once, with no placeholder at all.

export interface OnDemandModule<M> {
  load: () => Promise<M>;
  useModule: (needed: boolean) => M | null;
}

export function onDemandModule<M>(importer: () => Promise<M>, failureText: string): OnDemandModule<M> {
  let loading: Promise<M> | null = null;
  let loaded: M | null = null;

  const load = () => {
    loading ??= importer().then(
      (module) => (loaded = module),
      (error: unknown) => {
        // The next need fetches again: a failed fetch is often a replaced build.
        loading = null;
        throw error;
      },
    );
    return loading;
  };

  const useModule = (needed: boolean) => {
    const [module, setModule] = useState<M | null>(loaded);
    useEffect(() => {
      if (!needed || module) return;
      let current = true;
      load()
        .then((fetched) => current && setModule(() => fetched))
        .catch((error: unknown) => console.error(failureText, error));
      return () => {
        current = false;
      };
    }, [needed, module]);
    return module;
  };

  return { load, useModule };
}
