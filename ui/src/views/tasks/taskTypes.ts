// The records the tasks page receives from the program and the fields it adds to them.

export interface TaskListItem {
  id: string;
  title: string;
  description?: string | null;
  priority: number;
  dueDate?: string | null;
  status: string;
  projectId?: string | null;
  tags: string[];
  parentId?: string | null;
  sortOrder: number;
  createdAt: string;
  recurrence?: string | null;
  completedAt?: string | null;
}

export interface TaskViewItem extends TaskListItem {
  projectName?: string;
  hasTodoistSync: boolean;
}

export interface TaskDetail extends TaskListItem {
  isDeleted?: boolean;
}

export interface TodoProject {
  id: string;
  name: string;
  description?: string | null;
  icon?: string | null;
  color?: string | null;
  isArchived: boolean;
  sortOrder: number;
  activeTaskCount: number;
  completedTaskCount: number;
  createdAt: string;
}

export interface TodoistSyncStatus {
  isConnected: boolean;
  hasToken: boolean;
  lastSyncedAt?: string | null;
  error?: string | null;
  autoSyncOnComplete: boolean;
  autoPushNew: boolean;
}

export interface SyncProgress {
  current: number;
  total: number;
  percentage: number;
}

export interface CompletionResult {
  xpEarned: number;
}

// Each field is a text; the empty text means no filter.
export interface TaskFilters {
  deadline: string;
  priority: string;
  recurrence: string;
  tag: string;
}

export const NO_FILTERS: TaskFilters = { deadline: '', priority: '', recurrence: '', tag: '' };

export type TasksView = 'add' | 'inbox' | 'today' | 'upcoming' | 'projects' | 'sync';
