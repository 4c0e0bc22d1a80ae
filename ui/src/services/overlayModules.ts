export type ModuleLoader = () => Promise<unknown>;

// The module behind each pop-up window, by the key the preloader is asked for. The lazy view
// table fills it in when it loads: the preloader cannot import that table, whose views import
// the preloader.
export const OVERLAY_MODULES: Record<string, ModuleLoader> = {};
